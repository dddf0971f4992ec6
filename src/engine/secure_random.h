// Randomness that nobody can foresee or seed: for keys and ids. Safe from any thread.
#pragma once

#include <string>

namespace engine {

std::string SecureRandomBytes(int count);
/// 36 characters: lower-case hexadecimal digits in five groups.
std::string NewGuid();

}  // namespace engine
