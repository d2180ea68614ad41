// The text list a settings screen shows the bindings in, as the control
// commands see it: rows of a label, a key name and a data text. The menu
// system provides it for its text lists.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zy {

class ControlListView {
 public:
  virtual ~ControlListView() = default;
  virtual void Clear() = 0;
  virtual void AddRow(std::u16string_view label, std::u16string_view key_name,
                      std::u16string_view data) = 0;
  // -1 when no row is selected.
  virtual int SelectedRow() const = 0;
  virtual std::u16string SelectedRowData() const = 0;
  virtual void SetKeyText(int row, std::u16string_view key_name) = 0;
  virtual void ClearSelection() = 0;
  // Selects a row; -1 (or a row the list does not have) selects none.
  virtual void SelectRow(int row) = 0;
};

// What a menu visual id names: nothing, a visual of another kind, or a
// text list (`list` set).
struct ControlListLookup {
  bool found = false;
  int kind = 0;
  ControlListView* list = nullptr;
};

using ControlListFinder = std::function<ControlListLookup(std::u16string_view id)>;
// Binds a menu visual to one input channel; false when no such visual.
using InputChannelBinder = std::function<bool(std::u16string_view id, int channel)>;

}  // namespace zy
