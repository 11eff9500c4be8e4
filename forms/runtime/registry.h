// SPDX-License-Identifier: MIT
// The windows that exist: the runtime of every window, however it was made, and the one
// instance of each window class, in the order they were created.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace forms {

class Form;
class FormRuntime;

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  Form* Find(std::type_index type) const;
  // Keeps a window as the instance of its class.
  void Add(std::type_index type, std::unique_ptr<Form> form);
  std::vector<Form*> Instances() const;
  // Drops every instance, the last created first.
  void DropAll();

  // Every window's runtime joins while it exists, so that the end closes it whoever made
  // the window.
  void Join(FormRuntime* runtime) { runtimes_.push_back(runtime); }
  void Leave(FormRuntime* runtime) { std::erase(runtimes_, runtime); }
  const std::vector<FormRuntime*>& Runtimes() const { return runtimes_; }

 private:
  std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> instances_;
  std::vector<FormRuntime*> runtimes_;
};

}  // namespace forms
