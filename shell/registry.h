// SPDX-License-Identifier: MIT
// The windows of the program: one instance of each window class, created (and loaded) by
// its first reference, and kept until the program ends.
#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace forms {

class Form;

// The windows that exist, in the order they were created.
std::vector<Form*> LoadedForms();

// Told of every window right after it is created, before its Load runs (for tests).
void SetCreationObserver(std::function<void(Form&)> observer);

// Drops every window (the last created first) and clears the end, so that a test can
// start the program afresh.
void ResetProgram();

// The end, whether normal, an error or a lost display, in one order: every timer stops,
// the windows go (the last created first, each with its timers), then the clock. What
// must go before the application does.
void ShutdownProgram();

namespace detail {
Form* FindForm(std::type_index type);
void AddForm(std::type_index type, std::unique_ptr<Form> form);
void RunLoad(Form& form);
}  // namespace detail

// The one instance of a window class, created (and loaded) by its first reference.
template <typename F>
F& Instance() {
  if (Form* existing = detail::FindForm(typeid(F))) return static_cast<F&>(*existing);
  auto created = std::make_unique<F>();
  F& form = *created;
  detail::AddForm(typeid(F), std::move(created));
  detail::RunLoad(form);
  return form;
}

template <typename F>
bool IsLoaded() {
  return detail::FindForm(typeid(F)) != nullptr;
}

}  // namespace forms
