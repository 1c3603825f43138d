#pragma once

namespace core {

// The heap's settings for a program that reads long lists: set once, first
// thing in main, by the program and by anything timed against it.
void keepFreedHeap();

} // namespace core
