#pragma once
// Requests to the running application that the Mac sends as Apple Events to itself. The
// application installs the handler; until it does, a request is not delivered.

using QuitRequestHandler = bool (*)();

// Null removes the handler; returns the one it replaced.
QuitRequestHandler SetQuitRequestHandler(QuitRequestHandler handler);
// True when a handler took the request.
bool RequestApplicationQuit();
