// The entry point every fuzz target defines and libFuzzer calls with each
// input, declared once so that its definitions are declared as well.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
