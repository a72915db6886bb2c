#pragma once
#include <functional>
#include <string>

#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLineEdit>

#include "components/core/grid/grid_core.h"
#include "components/core/ui_ground.h"

class QTimer;

// The grid widget both grid families are made of: a scroll area whose
// viewport paints every cell, fixed ones included, through DrawCell, keeps the
// current cell, the anchor and the top-left cell in a GridCore, drives its
// scroll bars with the core's 0..127 ranges, and edits the current cell in a
// line edit it owns. The standard grid and the custom grid are this widget
// with their GridFlavour.

namespace korvane::components {

class TGridControl;

/// Runs what one toolkit event does: an exception must not cross the toolkit,
/// so it is traced with the event's name instead.
KORVANE_API void RunGuarded(const char* event, const std::function<void()>& handling);

/// The in-place editor: a frameless line edit over the current cell.
class KORVANE_API TInplaceEditor : public QLineEdit {
  Q_OBJECT

 public:
  explicit TInplaceEditor(QWidget* parent = nullptr);
  ~TInplaceEditor() override;

  TGridControl* Grid() const { return grid_; }
  void SetGrid(TGridControl* grid);
  /// Text from the grid's GetEditMask, GetEditText and GetEditLimit for the current cell.
  virtual void UpdateContents();
  /// Caret after the last character, nothing selected.
  void Deselect();
  /// Placed on `rect` (client pixels of the grid's viewport) and shown; an empty rect hides it.
  void Move(const QRect& rect);
  void HideEditor();
  bool EditCanModify();
  Qt::Alignment EditAlignment = Qt::AlignLeft;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  friend class TGridControl;
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  /// Sends a key to the grid's KeyDown; true when the grid consumed it.
  bool SendToGrid(QKeyEvent* event);
  TGridControl* grid_ = nullptr;
  quint64 clickTime_ = 0;  ///< time of the grid's last left press
};

enum class TBorderStyle { bsNone, bsSingle };

class KORVANE_API TGridControl : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using KeyEvent = std::function<void(TGridControl* sender, int& key, Qt::KeyboardModifiers shift)>;
  using KeyPressEvent = std::function<void(TGridControl* sender, QChar& key)>;
  using MouseEvent =
      std::function<void(TGridControl* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
  using MouseMoveEvent = std::function<void(TGridControl* sender, Qt::KeyboardModifiers shift, int x, int y)>;
  using WheelEvent = std::function<void(TGridControl* sender, Qt::KeyboardModifiers shift, QPoint point, bool& handled)>;
  using NotifyEvent = std::function<void(TGridControl* sender)>;

  TGridControl(GridFlavour flavour, QWidget* parent = nullptr);
  ~TGridControl() override;

  const GridCore& Core() const { return core_; }

  // ---- shape ----
  int ColCount() const { return core_.ColCount(); }
  int RowCount() const { return core_.RowCount(); }
  void SetColCount(int n);
  void SetRowCount(int n);
  int FixedCols() const { return core_.FixedCols(); }
  int FixedRows() const { return core_.FixedRows(); }
  void SetFixedCols(int n);
  void SetFixedRows(int n);
  int DefaultColWidth() const { return core_.DefaultColWidth(); }
  int DefaultRowHeight() const { return core_.DefaultRowHeight(); }
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int GetColWidths(int i) const { return core_.ColWidth(i); }
  int GetRowHeights(int i) const { return core_.RowHeight(i); }
  void SetColWidths(int i, int width);
  void SetRowHeights(int i, int height);
  bool GetTabStops(int i) const { return core_.TabStop(i); }
  void SetTabStops(int i, bool stop);
  int GridLineWidth() const { return core_.GridLineWidth(); }
  void SetGridLineWidth(int width);
  TGridOptions Options() const { return core_.Options(); }
  void SetOptions(TGridOptions options);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle style);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);

  // ---- colours ----
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor color);
  TColor FixedHorzLineColor() const { return fixedHorzLineColor_; }
  TColor FixedVertLineColor() const { return fixedVertLineColor_; }
  void SetFixedHorzLineColor(TColor color);
  void SetFixedVertLineColor(TColor color);
  /// The custom grid's colour of the scrolled area's lines.
  TColor GridLineColor() const { return gridLineColor_; }
  void SetGridLineColor(TColor color);
  bool DefaultDrawing = true;

  // ---- current cell, selection, view ----
  int Col() const { return core_.Current().X; }
  int Row() const { return core_.Current().Y; }
  void SetCol(int col);
  void SetRow(int row);
  int LeftCol() const { return core_.TopLeft().X; }
  int TopRow() const { return core_.TopLeft().Y; }
  void SetLeftCol(int col);
  void SetTopRow(int row);
  TGridRect GetSelection() const { return core_.Selection(); }
  void SetSelection(TGridRect rect);
  TGridCoord Anchor() const { return core_.Anchor(); }
  int VisibleColCount() const;
  int VisibleRowCount() const;
  int GridWidth() const;
  int GridHeight() const;
  TGridState GridState() const { return state_; }
  /// Whether a drag is on, or a sizing line lies under the client point.
  bool Sizing(int x, int y) const;
  /// The painter of the paint in progress (DrawCell and its handlers draw on it).
  QPainter* Canvas() const { return canvas_; }
  bool EditorMode() const { return editorMode_; }
  void SetEditorMode(bool on);
  TInplaceEditor* InplaceEditor() const { return editor_; }
  /// Client pixels of the viewport.
  QRect CellRect(int col, int row) const;
  QRect BoxRect(int left, int top, int right, int bottom) const;
  TGridCoord MouseCoord(int x, int y) const { return core_.MouseCoord(x, y); }

  void InvalidateCell(int col, int row);
  void InvalidateCol(int col);
  void InvalidateRow(int row);
  void InvalidateRect(TGridRect rect);
  void InvalidateGrid();

  void MoveColumn(int from, int to);
  void MoveRow(int from, int to);
  virtual void DeleteColumn(int col);
  virtual void DeleteRow(int row);
  /// Inserts (amount > 0) or removes columns or rows at index.
  void AdjustSize(int index, int amount, bool rows);
  void MoveColRow(int col, int row, bool moveAnchor, bool show) { MoveCurrent(col, row, moveAnchor, show); }
  void FocusCell(int col, int row, bool moveAnchor);
  /// A cell outside the grid raises SIndexOutOfRange; SelectCell may refuse.
  void MoveCurrent(int col, int row, bool moveAnchor, bool show);
  void MoveAnchor(TGridCoord cell);
  void MoveTopLeft(int left, int top);
  void ClampInView(TGridCoord cell);
  /// A scroll-bar command as the bars send them (pos: line count or thumb position).
  void ModifyScrollBar(TScrollBarKind bar, TScrollCode code, int pos, bool useRightToLeft);
  void UpdateScrollRange();
  void UpdateScrollPos();

  // ---- editing ----
  void ShowEditor();
  void HideEditor();
  void ShowEditorChar(QChar ch);
  void InvalidateEditor();
  void UpdateEdit();
  void HideEdit();
  void UpdateText();
  /// Hands the editor's text on and reloads it (always shown) or hides it.
  void AcceptEdit();
  virtual bool CanEditModify();
  virtual bool CanEditShow();

  /// The timer that scrolls while a drag is held past the edge (60 ms).
  int ScrollTimerId() const { return scrollTimer_; }
  /// Milliseconds the pointer must rest before a hover fires.
  int HoverTime = 400;

  // Events (the inherited handlers of the hooks below).
  KeyEvent OnKeyDown;
  KeyEvent OnKeyUp;
  KeyPressEvent OnKeyPress;
  MouseEvent OnMouseDown;
  MouseEvent OnMouseUp;
  MouseMoveEvent OnMouseMove;
  WheelEvent OnMouseWheelDown;
  WheelEvent OnMouseWheelUp;
  NotifyEvent OnClick;
  NotifyEvent OnDblClick;
  /// The custom grid: each try to change the editor's text (Sender, ACol, ARow).
  std::function<void(TGridControl*, int, int)> OnModified;

  // Hooks, under their classic names; Qt's handlers call them.
  virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, bool doubleClick, int x, int y);
  virtual void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
  virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);
  virtual void KeyPress(QChar& key);
  virtual void KeyUp(int& key, Qt::KeyboardModifiers shift);
  virtual void WMTimer(int timerId);
  virtual void WMSetFocus();
  virtual void WMKillFocus();
  virtual void WMMouseHover(QPoint point);
  virtual void CancelMode();

 protected:
  virtual void DrawCell(int col, int row, const QRect& rect, TGridDrawState state);
  virtual bool SelectCell(int col, int row);
  virtual void TopLeftChanged();
  virtual bool CanEditAcceptKey(QChar key);
  virtual bool CanGridAcceptKey(int key, Qt::KeyboardModifiers shift);
  virtual std::string GetEditText(int col, int row);
  virtual void SetEditText(int col, int row, const std::string& value);
  virtual std::string GetEditMask(int col, int row);
  virtual int GetEditLimit();
  virtual Qt::Alignment GetEditAlignment(int col, int row);
  virtual void ColumnMoved(int from, int to);
  virtual void RowMoved(int from, int to);
  virtual void SizeChanged(int oldColCount, int oldRowCount);
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void TimedScroll(TGridScrollDirection directions);
  virtual void CancelEdit();
  /// Each change of the editor's text.
  virtual void EditorTextChanged();
  virtual bool BeginColumnDrag(int& origin, int& destination, QPoint mouse);
  virtual bool BeginRowDrag(int& origin, int& destination, QPoint mouse);
  virtual bool CheckColumnDrag(int& origin, int& destination, QPoint mouse);
  virtual bool CheckRowDrag(int& origin, int& destination, QPoint mouse);
  virtual bool EndColumnDrag(int& origin, int& destination, QPoint mouse);
  virtual bool EndRowDrag(int& origin, int& destination, QPoint mouse);
  virtual bool DoMouseWheelDown(Qt::KeyboardModifiers shift, QPoint point);
  virtual bool DoMouseWheelUp(Qt::KeyboardModifiers shift, QPoint point);
  virtual TInplaceEditor* CreateEditor();
  virtual void Click();
  virtual void DblClick();
  virtual void DoExit();
  /// The viewport was resized (the schedule grid shares the space here first).
  virtual void WMSize(int width, int height);

  GridCore& MutableCore() { return core_; }
  void Paint(QPainter& painter, const QRegion& clip);
  QColor ColorOf(TColor color) const;
  /// Marks a client rectangle for repainting.
  void InvalidateClient(const Rect& rect);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  friend class TInplaceEditor;
  class Overlay;

  void ChangeSize(int cols, int rows);
  void TopLeftMoved(TGridCoord old);
  void ScrollDataInfo(int dx, int dy, const TGridDrawInfo& info);
  void SelectionMoved(TGridRect old);
  void Initialize();
  void MoveAndScroll(int mouse, int cellHit, bool horizontal, QPoint point);
  void StopScrollTimer();
  void StartScrollTimer();
  bool IsActiveControl() const;
  void OnScrollAction(TScrollBarKind bar, int action);
  void DrawLines(QPainter& painter, const TGridDrawInfo& info, bool doHorz, bool doVert, int col, int row,
                 const int bounds[4], const QColor& onHorz, const QColor& onVert, const QColor& off);
  void DrawCells(QPainter& painter, const TGridDrawInfo& info, const QRegion& clip, int col, int row, int startX,
                 int startY, int stopX, int stopY, TColor color, TGridDrawState areaState);
  QRect Mirror(const QRect& logical) const;
  int ZeroWidth() const;
  void DrawFeedback(QPainter& painter);
  void UpdateFeedback();

  GridCore core_;
  TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  TColor color_ = clWindow;
  TColor fixedColor_ = clBtnFace;
  TColor fixedHorzLineColor_ = clBtnShadow;
  TColor fixedVertLineColor_ = clBtnShadow;
  TColor gridLineColor_ = clBtnFace;
  TGridState state_ = TGridState::gsNormal;
  bool editorMode_ = false;
  bool canEditModify_ = true;
  int sizingIndex_ = 0;
  int sizingPos_ = 0;
  int sizingOfs_ = 0;
  int moveIndex_ = 0;
  int movePos_ = 0;
  bool feedbackShown_ = false;
  TInplaceEditor* editor_ = nullptr;
  int inplaceCol_ = -1;
  int inplaceRow_ = -1;
  int scrollTimer_ = 0;
  QPoint lastMouse_;
  QTimer* hoverTimer_ = nullptr;
  QPainter* canvas_ = nullptr;
  Overlay* overlay_ = nullptr;
  bool updatingRange_ = false;
  bool fromEditor_ = false;  ///< the focus comes back from the editor
};

}  // namespace korvane::components
