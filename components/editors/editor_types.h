#pragma once
#include <functional>
#include <string>

#include <QtCore/QPointer>

#include "components/core/editor_settings.h"
#include "components/core/ui_ground.h"
#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"

class QPainter;
class QRect;

// The events and exceptions the editors, their controller and their popups share.

namespace korvane::components {

class TWBEditor;

using TNotifyEvent = std::function<void(TWBEditor* sender)>;
using TOnCloseUp = std::function<void(TWBEditor* sender, bool cancelled)>;
using TOnDrawDropButton = std::function<void(TWBEditor* sender, QPainter& painter, const QRect& button,
                                             TWBDropButtonState state, bool& fDefault)>;
using TOnGetDayDrawState = std::function<void(TWBEditor* sender, TDateTime date, TWBDayType dayType,
                                              unsigned& state, TColor& dayColor)>;
using TOnGetNow = std::function<void(TWBEditor* sender, TDateTime& now)>;
using TOnGetFirstDayOfYear =
    std::function<void(TWBEditor* sender, TWBWeekStartDay weekStart, int year, TDateTime& first)>;
using TOnCanonicalize = std::function<void(TWBEditor* sender, std::string& value)>;

/// Base of the editors' errors; carries the editor that raised it.
class KORVANE_API EEditorException : public Exception {
 public:
  EEditorException(std::string message, TWBEditor* editor);
  ~EEditorException() override;
  TWBEditor* Editor() const { return editor_.data(); }

 private:
  QPointer<TWBEditor> editor_;
};

KORVANE_DECLARE_EXCEPTION(EConvertException, EEditorException);
KORVANE_DECLARE_EXCEPTION(EMutatorException, EEditorException);
KORVANE_DECLARE_EXCEPTION(EInvalidPopup, EEditorException);

}  // namespace korvane::components
