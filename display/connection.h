// The connection to the display server (connection.cpp). Losing it ends the
// process with one line of ours.
#pragma once

#include <SDL.h>

#include <string>

namespace display {

// X11: Xlib's process-wide handlers, set once the x11 driver is chosen;
// while X errors are collected they are kept for TakeXError instead of
// ending the process.
void InstallXErrorHandlers();
void CollectXErrors(bool on);
// Waits for the server's answer to all that the window's connection sent,
// then gives the first X error collected since the last call ("" if none).
std::string TakeXError(SDL_Window* window);
// Wayland: the open window's connection (nullptr: none), checked at each
// flip.
void WatchWaylandConnection(SDL_Window* window);
void CheckWaylandConnection();

}  // namespace display
