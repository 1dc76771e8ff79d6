// components/bsStatusBar.h — the status bar of the editors and of the main window's SQL area: a row
// of panels, each with its own colour, font, image, hint, popup menu, click events and embedded
// control, and a width that is fixed, fitted to its text or shares the room left. The forms write
// the panels' texts.
#pragma once
#include <QFont>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "Colors.h"
#include "bsStatusBarLayout.h"

class QSizeGrip;
class TbsStatusBar;

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
enum TStatusPanelStyle { psText, psOwnerDraw };

class TStatusPanelPro {
public:
    using TNotifyEvent = std::function<void(TStatusPanelPro* Sender)>;

    explicit TStatusPanelPro(TbsStatusBar* bar) : FBar(bar) {}
    TStatusPanelPro(const TStatusPanelPro&) = delete;
    TStatusPanelPro& operator=(const TStatusPanelPro&) = delete;

    int Index() const;
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);  // turns AutoWidth off
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool value);  // turns AutoSize off
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel value);
    // The bar's colour while ParentColor is on.
    TColor Color() const;
    void SetColor(TColor value);  // turns ParentColor off
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    // A control shown in the panel's part, which the bar takes as its child; a panel that held it
    // before lets it go.
    QWidget* Control() const { return FControl; }
    void SetControl(QWidget* value);
    // The bar's font while ParentFont is on.
    QFont Font() const;
    void SetFont(const QFont& value);  // turns ParentFont off
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    QString Hint() const { return FHint; }
    void SetHint(const QString& value) { FHint = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int Indent() const { return FIndent; }
    void SetIndent(int value);
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value);
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* value) { FPopupMenu = value; }
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle value);
    QString Text() const { return FText; }
    void SetText(const QString& value);  // the same text changes nothing
    int Width() const { return FWidth; }
    void SetWidth(int value);  // nothing while AutoSize or AutoWidth is on; kept within the limits

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

private:
    friend class TbsStatusBar;
    // A change the panel's part shows, or one that moves every part.
    void Refresh();
    void Relayout();
    void RelayoutIfAutoWidth();

    TbsStatusBar* FBar;
    QString FText;
    QString FHint;
    int FImageIndex = -1;
    QPointer<QMenu> FPopupMenu;
    int FWidth = 50;
    int FMinWidth = 0;
    int FMaxWidth = 10000;
    bool FAutoWidth = false;
    bool FAutoSize = false;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    QFont FFont;
    bool FParentFont = true;
    int FIndent = 0;
    TStatusPanelStyle FStyle = psText;
    QPointer<QWidget> FControl;
};

class TStatusPanelsPro {
public:
    explicit TStatusPanelsPro(TbsStatusBar* bar) : FBar(bar) {}
    int Count() const { return static_cast<int>(FItems.size()); }
    TStatusPanelPro* Add();
    // Raises std::out_of_range for an index outside 0..Count-1.
    TStatusPanelPro* Items(int index) const;
    TStatusPanelPro& operator[](int index) const { return *Items(index); }
    void Delete(int index);
    void Clear();

private:
    TbsStatusBar* FBar;
    std::vector<std::unique_ptr<TStatusPanelPro>> FItems;
};

class TbsStatusBar : public QWidget {
    Q_OBJECT
public:
    using TDrawPanelProEvent =
        std::function<void(TbsStatusBar* StatusBar, TStatusPanelPro* Panel, QPainter& Canvas, const QRect& Rect)>;

    explicit TbsStatusBar(QWidget* parent = nullptr);
    ~TbsStatusBar() override;

    TStatusPanelsPro& Panels() { return FPanels; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    // One image width for all: an image list.
    const QList<QPixmap>& Images() const { return FImages; }
    void SetImages(const QList<QPixmap>& value);
    int ImageWidth() const;
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool value);  // one part over the whole bar, showing SimpleText
    QString SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& value);
    // Room for a size grip at the right end, shown when the window can be resized.
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);
    // The desktop's hint font.
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool value);

    TDrawPanelProEvent OnDrawPanel;  // draws the panels whose Style is psOwnerDraw

    // The part rectangle of a panel (the first 128 have one); empty for any other.
    QRect PanelRect(int index) const;
    TStatusPanelPro* PanelAt(const QPoint& point) const;

signals:
    void clicked();  // on a part without its own OnClick
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Draws one panel in its item rectangle.
    virtual void PaintPanel(QPainter& painter, TStatusPanelPro* panel, const QRect& rect);

private:
    friend class TStatusPanelPro;
    friend class TStatusPanelsPro;

    // Widths and parts again (for a change that moves them), then every control to its part.
    void UpdatePanels();
    void RefreshPanel(int index);
    void PlaceControls();
    void ReleaseControl(QWidget* control, const TStatusPanelPro* keeper);
    void UpdateSizeGrip();
    void PaintBevel(QPainter& painter, const QRect& part, TStatusPanelBevel bevel) const;

    TStatusPanelsPro FPanels{this};
    QList<QRect> FParts;  // of the first 128 panels, or the one part of an empty or simple bar
    TColor FColor = clBtnFace;
    QList<QPixmap> FImages;
    bool FSimplePanel = false;
    QString FSimpleText;
    bool FSizeGrip = true;
    bool FUseSystemFont = true;
    QSizeGrip* FGrip;
    TStatusPanelPro* FMousePanel = nullptr;
};
