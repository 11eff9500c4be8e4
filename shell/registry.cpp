// SPDX-License-Identifier: MIT
#include "registry.h"

#include <utility>

#include "clock.h"
#include "dispatcher.h"
#include "form.h"
#include "form_runtime.h"

namespace forms {

namespace {

struct Registry {
  std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> forms;
  std::function<void(Form&)> creationObserver;
};

// Never destroyed, like the clock: the windows go only through ShutdownProgram, in its
// order, never in whatever order static destruction would take.
Registry& TheRegistry() {
  static auto* registry = new Registry;
  return *registry;
}

// What the dispatcher's end and close of an event mean for the windows that exist.
void InstallEndHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetEndHooks({.closeWindows =
                   [] {
                     for (auto& [type, form] : TheRegistry().forms) RuntimeOf(*form).CloseForEnd();
                   },
               .eventsHandled =
                   [] {
                     for (auto& [type, form] : TheRegistry().forms) RuntimeOf(*form).FlushPendingUpdate();
                   }});
}

}  // namespace

std::vector<Form*> LoadedForms() {
  std::vector<Form*> forms;
  for (auto& [type, form] : TheRegistry().forms) forms.push_back(form.get());
  return forms;
}

void SetCreationObserver(std::function<void(Form&)> observer) {
  TheRegistry().creationObserver = std::move(observer);
}

void ResetProgram() {
  auto& forms = TheRegistry().forms;
  while (!forms.empty()) forms.pop_back();  // the last created goes first
  ResetDispatcher();
}

void ShutdownProgram() {
  if (ClockInUse()) CurrentClock().StopAll();  // no tick runs while the windows go
  ResetProgram();                              // the windows, and with them their timers
  ReleaseClock();
}

namespace detail {

Form* FindForm(std::type_index type) {
  for (auto& [t, form] : TheRegistry().forms)
    if (t == type) return form.get();
  return nullptr;
}

void AddForm(std::type_index type, std::unique_ptr<Form> form) {
  InstallEndHooks();
  TheRegistry().forms.emplace_back(type, std::move(form));
}

void RunLoad(Form& form) {
  if (TheRegistry().creationObserver) TheRegistry().creationObserver(form);
  Dispatch(form.Name() + ".Load", [&form] { RuntimeOf(form).FireLoad(); });
}

}  // namespace detail

}  // namespace forms
