#include "components/editors/editor_controller.h"

#include <algorithm>

#include "components/editors/editor.h"

namespace korvane::components {

TWBEditorController::TWBEditorController(QObject* parent) : QObject(parent) {}

TWBEditorController::~TWBEditorController() {
  BroadcastEvent(EditorEventDestroying, 0, nullptr);
  while (!editors_.empty()) {
    TWBEditor* editor = editors_.back().data();
    if (editor)
      RemoveEditor(editor);
    else
      editors_.pop_back();
  }
}

void TWBEditorController::InsertEditor(TWBEditor* editor) {
  if (!editor) return;
  if (std::find(editors_.begin(), editors_.end(), editor) == editors_.end()) editors_.emplace_back(editor);
  if (editor->GetController() != this) editor->SetController(this);
}

void TWBEditorController::RemoveEditor(TWBEditor* editor) {
  std::erase_if(editors_, [&](const QPointer<TWBEditor>& e) { return e.isNull() || e.data() == editor; });
  if (editor && editor->GetController() == this) editor->SetController(nullptr);
}

int TWBEditorController::EditorCount() const {
  return static_cast<int>(std::count_if(editors_.begin(), editors_.end(), [](const auto& e) { return !e.isNull(); }));
}

void TWBEditorController::BroadcastEvent(unsigned event, unsigned param, void* data) {
  const auto editors = editors_;  // a handler may unlink itself
  for (auto it = editors.rbegin(); it != editors.rend(); ++it)
    if (*it) (*it)->OnEditorEvent(event, param, data);
}

void TWBEditorController::SetDropDown(bool value) {
  if (settings_.DropDown == value) return;
  settings_.DropDown = value;
  BroadcastEvent(EditorEventDropDown, 0, nullptr);
}

void TWBEditorController::SetFlat(bool value) {
  if (settings_.Flat == value) return;
  settings_.Flat = value;
  BroadcastEvent(EditorEventFlat, 0, nullptr);
}

TWBWorkgroupListType TWBEditorController::GetWorkgroupDisplayType(int level) const {
  return level >= 0 && level < 26 ? settings_.LevelDisplay[static_cast<std::size_t>(level)]
                                  : TWBWorkgroupListType::wbwltDefault;
}

void TWBEditorController::SetWorkgroupDisplayType(int level, TWBWorkgroupListType value) {
  if (level >= 0 && level < 26) settings_.LevelDisplay[static_cast<std::size_t>(level)] = value;
}

TWBWorkgroupListType TWBEditorController::GetWGDisplay(TWBWorkgroup index) const {
  return GetWorkgroupDisplayType(static_cast<int>(index));
}

void TWBEditorController::SetWGDisplay(TWBWorkgroup index, TWBWorkgroupListType value) {
  SetWorkgroupDisplayType(static_cast<int>(index), value);
}

}  // namespace korvane::components
