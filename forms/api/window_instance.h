// SPDX-License-Identifier: MIT
// Each window class has one instance, created (and loaded) by its first reference and
// kept until the program ends: frmMain().Visible(true).
#pragma once

#include <memory>
#include <typeindex>

namespace forms {

class Form;

namespace detail {
Form* FindForm(std::type_index type);
// Keeps the new window as the instance of its class and runs its Load.
void AddForm(std::type_index type, std::unique_ptr<Form> form);
}  // namespace detail

template <typename F>
F& Instance() {
  if (Form* existing = detail::FindForm(typeid(F))) return static_cast<F&>(*existing);
  auto created = std::make_unique<F>();
  F& form = *created;
  detail::AddForm(typeid(F), std::move(created));
  return form;
}

}  // namespace forms
