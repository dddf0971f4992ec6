// The colours, styles and parts that templates share, and their expansion into plain elements.
#pragma once

#include <map>
#include <string>

#include "engine/templates/element.h"
#include "pack/texts.h"

namespace pack {

/// Every mistake throws `engine::TemplateError`.
class Theme {
 public:
  explicit Theme(const Texts& texts) : texts_(texts) {}

  /// Takes the <color>, <style> and <part> elements below `root`.
  void Add(const engine::Element& root);
  /// `source` with no part, style, colour name or text name left in it.
  engine::Element Expand(engine::Element source) const;

 private:
  using Definitions = std::map<std::string, engine::Element>;

  bool IsObject(const engine::Element& element) const;
  void Overlay(engine::Element& base, engine::Element top) const;
  engine::Element ExpandParts(engine::Element element, int depth) const;
  engine::Element Styled(engine::Element element, int depth) const;
  void ResolveNames(engine::Element& element) const;
  std::string ColorOf(const engine::Element& element, const std::string& name) const;

  const Texts& texts_;
  Definitions colors_, styles_, parts_;
};

}  // namespace pack
