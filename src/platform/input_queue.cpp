/*
 * Asks Qt's platform layer whether its queue of undelivered window-system events holds anything.
 */
#include "input_queue.h"

#include <qpa/qwindowsysteminterface.h>

bool WindowSystemEventsWaiting() {
    return QWindowSystemInterface::windowSystemEventsQueued() > 0;
}
