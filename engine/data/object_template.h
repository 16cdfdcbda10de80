// Templates: a saved object subtree (a file with "type": "Template") that Instantiate builds copies of.
#pragma once

#include <memory>
#include <string>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace engine {

class Template final : public Asset {
 public:
  struct Content;  // the parsed root entry; private to engine/data
  Template(std::unique_ptr<Content> content, std::string rootName);
  ~Template() override;
  /// The name of the template's root object.
  [[nodiscard]] const std::string& RootName() const { return rootName_; }

  [[nodiscard]] const Content& GetContent() const { return *content_; }

  /// No fields: a template's content is its object entry.
  static void Describe(TypeBuilder<Template>&) {}

 private:
  std::unique_ptr<Content> content_;
  std::string rootName_;
};

}  // namespace engine
