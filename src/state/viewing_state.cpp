/*
 * Defines the flag that gates page turns by tilt, initially 0.
 */
#include "viewing_state.h"

int IsViewingComic = 0;
