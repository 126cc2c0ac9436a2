#pragma once
// Whether the window system has handed the application events that it has not delivered yet:
// key presses, touches and clicks that came in together (a held key, quick taps) are queued
// before the first of them is delivered, so a handler can tell that more may follow at once.

bool WindowSystemEventsWaiting();
