// Stops a build below C++20 at once, with one message that says so. The front doors
// (tesseral.h, app.h) include it first and the rest of themselves only from C++20 on.
#pragma once

#if __cplusplus < 202002L
#error "TESSERAL needs C++20 or later: compile with -std=c++20"
#endif
