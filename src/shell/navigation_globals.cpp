/*
 * Defines the shared navigation state, which starts as all zeros.
 */
#include "navigation_globals.h"

char NowFilePath[kBookPathSize];
int tmpAlertDispId;
int tmpAlertSheetId;
