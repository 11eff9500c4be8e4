// SPDX-License-Identifier: MIT
#include "registry.h"

#include "dispatcher.h"
#include "form.h"
#include "form_runtime.h"
#include "program_state.h"
#include "window_instance.h"

namespace forms {

Registry::Registry() = default;
Registry::~Registry() { DropAll(); }

Form* Registry::Find(std::type_index type) const {
  for (const auto& [t, form] : instances_)
    if (t == type) return form.get();
  return nullptr;
}

void Registry::Add(std::type_index type, std::unique_ptr<Form> form) {
  instances_.emplace_back(type, std::move(form));
}

std::vector<Form*> Registry::Instances() const {
  std::vector<Form*> forms;
  for (const auto& [type, form] : instances_) forms.push_back(form.get());
  return forms;
}

void Registry::DropAll() {
  while (!instances_.empty()) instances_.pop_back();  // the last created goes first
}

namespace detail {

// A window is reached by its class's name from any code, with nothing in hand: the
// current state's windows.
Form* FindForm(std::type_index type) { return ProgramState::Current().Windows().Find(type); }

// The new window belongs to the program it was made in.
void AddForm(std::type_index type, std::unique_ptr<Form> form) {
  Form& added = *form;
  ProgramState& program = RuntimeOf(added).Program();
  program.Windows().Add(type, std::move(form));
  program.Events().Dispatch(added.Name() + ".Load", [&added] { RuntimeOf(added).FireLoad(); });
}

}  // namespace detail

}  // namespace forms
