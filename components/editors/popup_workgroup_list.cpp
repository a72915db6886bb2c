#include "components/editors/popup_workgroup_list.h"

#include <QtCore/QAbstractListModel>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <algorithm>

#include "components/base/edge_painter.h"
#include "components/base/popup_buttons.h"
#include "components/base/popup_grip.h"
#include "components/editors/editor_controller.h"
#include "components/editors/workgroup_editor.h"

namespace korvane::components {

namespace {

const char* const kDisplayChoices[3] = {"Show Names", "Show Numbers", "Show Codes"};

TWBWorkgroupInfo InfoOf(TWBWorkgroupListType type) {
  switch (type) {
    case TWBWorkgroupListType::wbwltNumber:
      return TWBWorkgroupInfo::wiNumber;
    case TWBWorkgroupListType::wbwltCode:
      return TWBWorkgroupInfo::wiCode;
    default:
      return TWBWorkgroupInfo::wiName;
  }
}

}  // namespace

/// A count-only model of one level's list; its texts come from the popup.
class WorkgroupLevelModel : public QAbstractListModel {
 public:
  WorkgroupLevelModel(TPopupWorkgroupList& popup, int position) : popup_(popup), position_(position) {}
  void Reset(int count) {
    beginResetModel();
    count_ = count;
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) return popup_.ItemText(position_, index.row());
    if (role == Qt::DecorationRole) {
      const auto images = popup_.Editor()->GetImages();
      if (!images) return {};
      const WorkgroupHost host = popup_.Editor()->Host();
      const std::uint32_t id = popup_.IdAt(position_, index.row());
      const int image = host.FireGetWorkgroupImage(
          id == 0 ? wgHomeImage : static_cast<std::uint32_t>(popup_.order_.Levels[position_] & woLevelMask));
      if (image >= 0 && image < static_cast<int>(images->size())) return images->at(static_cast<std::size_t>(image));
    }
    return {};
  }

 private:
  TPopupWorkgroupList& popup_;
  int position_;
  int count_ = 0;
};

TPopupWorkgroupList::TPopupWorkgroupList(TWBCustomComboEditor* owner)
    : TPopupControl(
          RequireOwner<TWBWorkgroupEditor>(owner, "TPopupWorkgroupList: Owner is not a TWBWorkgroupEditor.")) {
  const QFontMetrics fm(GetOwnerFont());
  headerHeight_ = std::max(fm.height(), CurrentUiMetrics().SmallCaptionHeight);
  for (int i = 0; i < MaxWorkgroupCodes; ++i) {
    models_[static_cast<std::size_t>(i)] = std::make_unique<WorkgroupLevelModel>(*this, i);
    auto* list = new QListView(Window());
    list->setObjectName(QString("workgroupList%1").arg(i));
    list->setModel(models_[static_cast<std::size_t>(i)].get());
    list->setFont(GetOwnerFont());
    list->setFrameShape(QFrame::NoFrame);
    list->setFocusPolicy(Qt::NoFocus);
    list->setUniformItemSizes(true);
    list->hide();
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, Window(), [this, i] {
      Guard([&] {
        if (active_ != i) SetActiveList(i - active_);
        UpdateWorkgroupDisplay();
      });
    });
    QObject::connect(list, &QListView::doubleClicked, Window(), [this] {
      Guard([&] {
        TLARGEWORKGROUP chosen;
        if (GetSelectedWorkgroup(chosen)) CloseDropDown(false);
      });
    });
    list->setCursor(Qt::ArrowCursor);  // not the sizing cursor the popup may show
    lists_[static_cast<std::size_t>(i)] = list;
  }
  sizing_ = std::make_unique<CornerSizing>();
}

TPopupWorkgroupList::~TPopupWorkgroupList() {
  for (QListView* list : lists_) delete list;
}

TWBWorkgroupEditor* TPopupWorkgroupList::Editor() const { return static_cast<TWBWorkgroupEditor*>(Owner()); }

QListView* TPopupWorkgroupList::GetOrderList(int position) const {
  return position >= 0 && position < order_.Count ? lists_[static_cast<std::size_t>(position)] : nullptr;
}

QSize TPopupWorkgroupList::GetSize() {
  if (const TWBEditorController* controller = Editor()->GetController())
    return QSize(controller->Settings().WorkgroupWidth, controller->Settings().WorkgroupHeight);
  return QSize(std::max(Editor()->width(), 250), 200);
}

bool TPopupWorkgroupList::HasHome() const { return homeEntries_; }

std::uint32_t TPopupWorkgroupList::IdAt(int position, int row) const {
  if (HasHome()) {
    if (row == 0) return 0;
    --row;
  }
  return ids_[static_cast<std::size_t>(position)].At(row);
}

QString TPopupWorkgroupList::ItemText(int position, int row) const {
  const std::uint32_t id = IdAt(position, row);
  if (id == 0) return ToQt(std::string(SHome));
  return ToQt(Editor()->Host().FireGetWorkgroupInfo(id, InfoOf(display_[static_cast<std::size_t>(position)])));
}

int TPopupWorkgroupList::FindItem(int position, std::uint32_t id) const {
  const CIDArray& ids = ids_[static_cast<std::size_t>(position)];
  for (int i = 0; i < ids.Count(); ++i)
    if (ids.At(i) == id) return HasHome() ? i + 1 : i;
  return -1;
}

void TPopupWorkgroupList::Sort(int position) {
  TWBWorkgroupEditor* editor = Editor();
  if (!editor->Sorted) return;
  struct Context {
    WorkgroupHost host;
    TWBWorkgroupListType type;
    bool callback;
  } context{editor->Host(), display_[static_cast<std::size_t>(position)], editor->SortCallback};
  ids_[static_cast<std::size_t>(position)].Sort(
      [](std::uint32_t one, std::uint32_t two, void* data) {
        const auto& c = *static_cast<Context*>(data);
        const TWBWorkgroupInfo info = InfoOf(c.type);
        int order = 0;
        if (c.callback && c.host.FireGetWorkgroupSort(one, two, info, order)) return order;
        return CompareWorkgroupTexts(c.host.FireGetWorkgroupInfo(one, info), c.host.FireGetWorkgroupInfo(two, info),
                                     c.type == TWBWorkgroupListType::wbwltNumber);
      },
      &context);
}

void TPopupWorkgroupList::Load(int position) {
  CIDArray& ids = ids_[static_cast<std::size_t>(position)];
  ids.Clear();
  Editor()->Host().FireGetWorkgroupList(WorkgroupIdNone,
                                        static_cast<std::uint32_t>(order_.Levels[position] & woLevelMask),
                                        [&](std::uint32_t id) { ids.Add(id); });
  Sort(position);
  models_[static_cast<std::size_t>(position)]->Reset(ids.Count() + (HasHome() ? 1 : 0));
}

bool TPopupWorkgroupList::Initialize(const QString& text, char chActivate) {
  const std::string mask = Editor()->GetWorkgroupMask();
  int pos = 1;
  order_ = {};
  if (!ScanWorkgroupOrder(mask, pos, order_) || order_.Count <= 0) return false;
  const TWBEditorController* controller = Editor()->GetController();
  homeEntries_ = Editor()->Host().HomeCapability(wcLevelHome);
  for (int i = 0; i < order_.Count; ++i) {
    const int level = order_.Levels[i] & woLevelMask;
    const TWBWorkgroupListType stored =
        controller ? controller->GetWorkgroupDisplayType(level) : TWBWorkgroupListType::wbwltDefault;
    display_[static_cast<std::size_t>(i)] =
        stored != TWBWorkgroupListType::wbwltDefault
            ? stored
            : (order_.Levels[i] & woCodeForm ? TWBWorkgroupListType::wbwltCode : TWBWorkgroupListType::wbwltNumber);
    Load(i);
    lists_[static_cast<std::size_t>(i)]->show();
  }
  active_ = 0;
  SetActiveList(0);
  Resized();
  TWORKGROUPDESCRIPTOR descriptor;
  pos = 1;
  if (ScanWorkgroup(ToStd(text), mask, pos, descriptor, swAllowWildcards)) SelectWorkgroup(descriptor);
  return TPopupControl::Initialize(text, chActivate);
}

void TPopupWorkgroupList::OnCloseDropDown(bool cancelled) {
  if (TWBEditorController* controller = Editor() ? Editor()->GetController() : nullptr) {
    controller->MutableSettings().WorkgroupWidth = Window()->width();
    controller->MutableSettings().WorkgroupHeight = Window()->height();
  }
  TPopupControl::OnCloseDropDown(cancelled);
}

QRect TPopupWorkgroupList::HeaderRect(int position) const {
  const QRect list = ListRect(position);
  const int edge = CurrentUiMetrics().EdgeSize;
  return QRect(list.left(), ClientRect().top() + edge, list.width(), headerHeight_);
}

QRect TPopupWorkgroupList::ClientRect() const {
  const int frame = CurrentUiMetrics().FrameSize;
  return Window()->rect().adjusted(frame, frame, -frame, -frame);
}

std::array<QRect, 2> TPopupWorkgroupList::SizingCorner(int inset) const {
  const QRect c = ClientRect();
  const int w = Window()->width(), h = Window()->height();
  const int width = CurrentUiMetrics().ScrollBarSize;   // vertical scroll-bar width
  const int height = CurrentUiMetrics().ScrollBarSize;  // horizontal scroll-bar height
  if (DroppedAbove())
    return {QRect(QPoint(c.right() + 1, inset), QPoint(w - 1 - inset, height - 1)),
            QRect(QPoint(w - width, inset), QPoint(w - 1 - inset, c.top() - 1))};
  return {QRect(QPoint(c.right() + 1, h - height), QPoint(w - 1 - inset, h - 1 - inset)),
          QRect(QPoint(w - width, c.bottom() + 1), QPoint(w - 1 - inset, h - 1 - inset))};
}

QRect TPopupWorkgroupList::ListRect(int position) const {
  const int edge = CurrentUiMetrics().EdgeSize;
  const QRect c = ClientRect();
  const int n = std::max(1, static_cast<int>(order_.Count));
  const int column = c.width() / n;
  const int left = c.left() + position * column;
  const int right = position == n - 1 ? c.right() + 1 : left + column;  // the last takes the remainder
  return QRect(QPoint(left + edge, c.top() + edge + headerHeight_), QPoint(right - edge - 1, c.bottom() - edge));
}

void TPopupWorkgroupList::Resized() {
  for (int i = 0; i < order_.Count; ++i) lists_[static_cast<std::size_t>(i)]->setGeometry(ListRect(i));
  Invalidate();
}

int TPopupWorkgroupList::HitTest(const QPoint& point) {
  if (const int base = TPopupControl::HitTest(point)) return base;
  for (const QRect& part : SizingCorner(0))
    if (part.contains(point)) return 1;
  for (int i = 0; i < order_.Count; ++i) {
    const int level = order_.Levels[i] & woLevelMask;
    if (ListRect(i).contains(point)) return 100 + level;
    if (HeaderRect(i).contains(point)) return 200 + level;
  }
  return 0;
}

void TPopupWorkgroupList::PaintWindow(QPainter& painter) {
  const QPalette& pal = Window()->palette();
  painter.fillRect(Window()->rect(), pal.color(QPalette::Button));
  PaintFrame(painter);
  painter.setFont(GetOwnerFont());
  const WorkgroupHost host = Editor()->Host();
  const int edge = CurrentUiMetrics().EdgeSize;
  for (int i = 0; i < order_.Count; ++i) {
    const std::uint32_t level = static_cast<std::uint32_t>(order_.Levels[i] & woLevelMask);
    PaintPopupButton(painter, HeaderRect(i), ToQt(host.FireGetWorkgroupDisplayNames(level | wgPluralBit)), false,
                     PopupButtonKind::Drop, pal);
    QRect frame = HeaderRect(i).united(ListRect(i)).adjusted(-edge, -edge, edge, edge);
    EdgePainter::DrawEdge(painter, frame, EDGE_SUNKEN, BF_RECT, pal);
  }
}

// The sizing frame: a raised edge round the window, the sizing corner in the
// shadow colour, and dark lines along the client area's two outer sides.
void TPopupWorkgroupList::PaintFrame(QPainter& painter) {
  const QPalette& pal = Window()->palette();
  const int edge = CurrentUiMetrics().EdgeSize;
  QRect outer = Window()->rect();
  EdgePainter::DrawEdge(painter, outer, EDGE_RAISED, BF_RECT, pal);
  for (const QRect& part : SizingCorner(edge)) painter.fillRect(part, EdgePainter::ColorOf(clBtnShadow, pal));
  const QColor dark = EdgePainter::ColorOf(cl3DDkShadow, pal);
  const QRect c = ClientRect();
  painter.fillRect(c.left() - 1, c.top(), 1, c.height() + 1, dark);
  if (DroppedAbove())
    painter.fillRect(c.left(), c.bottom() + 1, c.width() + 1, 1, dark);
  else
    painter.fillRect(c.left(), c.top() - 1, c.width() + 1, 1, dark);
}

void TPopupWorkgroupList::SetActiveList(int step) {
  if (order_.Count <= 0) return;
  active_ = ((active_ + step) % order_.Count + order_.Count) % order_.Count;
  for (int i = 0; i < order_.Count; ++i) {
    // The active list shows its choice in the selection colours, the others in button colours.
    QPalette pal = lists_[static_cast<std::size_t>(i)]->palette();
    const QPalette app;
    pal.setColor(QPalette::Inactive, QPalette::Highlight, i == active_ ? app.color(QPalette::Highlight) : app.color(QPalette::Button));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 i == active_ ? app.color(QPalette::HighlightedText) : app.color(QPalette::ButtonText));
    pal.setColor(QPalette::Active, QPalette::Highlight, pal.color(QPalette::Inactive, QPalette::Highlight));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, pal.color(QPalette::Inactive, QPalette::HighlightedText));
    lists_[static_cast<std::size_t>(i)]->setPalette(pal);
  }
}

bool TPopupWorkgroupList::GetSelectedWorkgroup(TLARGEWORKGROUP& chosen) const {
  chosen = TLARGEWORKGROUP{};
  chosen.Count = MaxWorkgroupCodes;
  bool complete = true;
  for (int i = 0; i < order_.Count; ++i) {
    const QModelIndex current = lists_[static_cast<std::size_t>(i)]->currentIndex();
    if (!current.isValid()) {
      complete = false;
      continue;
    }
    chosen.Ids[static_cast<std::size_t>(order_.Levels[i] & woLevelMask)] = IdAt(i, current.row());
  }
  return complete;
}

void TPopupWorkgroupList::UpdateWorkgroupDisplay() {
  TLARGEWORKGROUP chosen;
  const bool complete = GetSelectedWorkgroup(chosen);
  bool allHome = complete;
  for (int i = 0; i < order_.Count && allHome; ++i)
    allHome = chosen.Ids[static_cast<std::size_t>(order_.Levels[i] & woLevelMask)] == 0;
  if (allHome) {
    SetOwnerText(ToQt(std::string(SHome)));
    return;
  }
  SetOwnerText(ToQt(ChosenWorkgroupText(Editor()->Host(), order_, chosen, Editor()->GetWorkgroupMask())));
}

void TPopupWorkgroupList::SelectWorkgroup(const TWORKGROUPDESCRIPTOR& descriptor) {
  const WorkgroupHost host = Editor()->Host();
  for (int i = 0; i < order_.Count; ++i) {
    QListView* list = lists_[static_cast<std::size_t>(i)];
    const QSignalBlocker quiet(list->selectionModel());
    list->setCurrentIndex({});
    int row = -1;
    if (descriptor.Flags & wdHome) {
      if (HasHome()) row = 0;
    } else {
      const auto& field = descriptor.Levels[static_cast<std::size_t>(order_.Levels[i] & woLevelMask)];
      if (field.Flags & wlPresent) {
        const std::uint32_t id =
            host.FireGetWorkgroupID(WorkgroupIdNone, static_cast<std::uint32_t>(order_.Levels[i]), field.Text);
        row = id == 0 && HasHome() ? 0 : id == WorkgroupIdNone ? -1 : FindItem(i, id);
      }
    }
    if (row >= 0) list->setCurrentIndex(list->model()->index(row, 0));
  }
}

void TPopupWorkgroupList::SetDisplayType(int position, TWBWorkgroupListType type) {
  if (display_[static_cast<std::size_t>(position)] == type) return;
  display_[static_cast<std::size_t>(position)] = type;
  if (TWBEditorController* controller = Editor()->GetController())
    controller->SetWorkgroupDisplayType(order_.Levels[position] & woLevelMask, type);
  QListView* list = lists_[static_cast<std::size_t>(position)];
  const QModelIndex current = list->currentIndex();
  const std::uint32_t chosen = current.isValid() ? IdAt(position, current.row()) : WorkgroupIdNone;
  Sort(position);
  const QSignalBlocker quiet(list->selectionModel());
  models_[static_cast<std::size_t>(position)]->Reset(ids_[static_cast<std::size_t>(position)].Count() + (HasHome() ? 1 : 0));
  if (chosen != WorkgroupIdNone) {
    const int row = chosen == 0 ? 0 : FindItem(position, chosen);
    if (row >= 0) list->setCurrentIndex(list->model()->index(row, 0));
  }
}

void TPopupWorkgroupList::TrackDisplayType(int position) {
  const int current = std::max(0, static_cast<int>(display_[static_cast<std::size_t>(position)]) - 1);
  OpenChoiceList(
      HeaderRect(position), 3, current, 3, [](int index) { return QString(kDisplayChoices[index]); },
      [this, position](int index) {
        if (index >= 0) SetDisplayType(position, static_cast<TWBWorkgroupListType>(index + 1));
      });
}

void TPopupWorkgroupList::MousePress(QMouseEvent* event) {
  const int part = HitTest(event->position().toPoint());
  if (part == 1) sizing_->Press(Window(), event->globalPosition().toPoint());
  if (part >= 200) {
    for (int i = 0; i < order_.Count; ++i)
      if ((order_.Levels[i] & woLevelMask) == part - 200) TrackDisplayType(i);
  }
}

void TPopupWorkgroupList::MouseMove(QMouseEvent* event) {
  if (sizing_->Move(event->globalPosition().toPoint(), DroppedAbove(), false)) return;
  if (HitTest(event->position().toPoint()) == 1)
    Window()->setCursor(DroppedAbove() ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
  else
    Window()->setCursor(Qt::ArrowCursor);
}

void TPopupWorkgroupList::MouseRelease(QMouseEvent*) { sizing_->Release(); }

bool TPopupWorkgroupList::KeyDown(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      TLARGEWORKGROUP chosen;
      if (GetSelectedWorkgroup(chosen))
        CloseDropDown(false);
      else
        Beep();
      return true;
    }
    case Qt::Key_Left:
      SetActiveList(-1);
      return true;
    case Qt::Key_Right:
      SetActiveList(1);
      return true;
    default: {
      QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
      QApplication::sendEvent(lists_[static_cast<std::size_t>(active_)], &copy);
      return true;
    }
  }
}

void TPopupWorkgroupList::Wheel(QWheelEvent* event) {
  for (int i = 0; i < order_.Count; ++i)
    if (ListRect(i).contains(event->position().toPoint())) {
      QApplication::sendEvent(lists_[static_cast<std::size_t>(i)]->viewport(), event);
      return;
    }
  QApplication::sendEvent(lists_[static_cast<std::size_t>(active_)]->viewport(), event);
}

}  // namespace korvane::components
