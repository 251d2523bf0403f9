#pragma once

// Gives the test program a home of its own before any test runs: a fresh folder below
// VELLUMBRA_TEST_HOMES (the build tree) becomes HOME, the XDG folders of the user are unset
// so that they fall into it (and the shared data folders to their defaults), and the folder
// is removed when the process that made it ends. So no test reads the user's dot-files or
// writes into the real home, whether ctest runs it or a developer runs the program by hand.
// A fuzz target calls it before it first makes the product, for the life of its process.
// Ends the program with a message when the folder cannot be made. A test program started by
// a test (VELLUMBRA_TEST_HOME is set then) keeps the environment it was given, and so does a
// second call.
void UseOwnTestHome(const char* program);
