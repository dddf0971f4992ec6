// Every reader of bytes from outside, in the form that a fuzzer wants. None may crash, hang or leak, nor
// throw anything but the error that it documents. They need a running engine.
#pragma once

#include <map>
#include <string>

using ByteReader = void (*)(const std::string& bytes);

/// By the name of their folder in cases/.
const std::map<std::string, ByteReader>& ByteReaders();
