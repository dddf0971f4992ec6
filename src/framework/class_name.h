// A class's own name, without its namespaces. Screens' templates are stored under it.
#pragma once

#include <string>
#include <typeinfo>

#include <boost/core/demangle.hpp>

inline std::string ClassName(const std::type_info& type) {
  const std::string full = boost::core::demangle(type.name());
  return full.substr(full.rfind(':') + 1);
}

template <class T>
std::string ClassName() {
  return ClassName(typeid(T));
}
