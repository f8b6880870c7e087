#pragma once

#include <QStringList>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace platform {

// A tab panel whose pages cover the panel's whole rectangle, tabs included, so that controls are
// placed on a page by the same coordinates as on the panel itself.
class TabPanel : public QWidget {
    Q_OBJECT
  public:
    TabPanel(const QStringList& tabs, bool smallTabs, QWidget* parent = nullptr);

    QWidget* page(int index) const;
    int Value() const;
    void setValue(int index);
    int tabCount() const;
    // Gives the pages the panel's size now, before the panel is first shown, so that controls
    // placed on them by coordinates follow the panel from its true size.
    void layoutPages();

  Q_SIGNALS:
    void Change();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeTabs();

    QTabBar* mBar;
    QStackedWidget* mPages;
};

} // namespace platform
