#pragma once

#include "controls/SourceListRow.h"

#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>

class Polygon;
class SourceList;
class SourceListFolder;

// A section heading: drawn upper-cased and bold, optionally with a disclosure triangle that hides
// and shows the folders and items it holds.
class SourceListTitle : public SourceListRow {
  public:
    // Keeps the text as given; the list shows it upper-cased. Does not add the title to the list.
    SourceListTitle(SourceList* list, const QString& text, bool expandable);
    // Makes a title of a file: nothing is taken from it, the title stays without list and text.
    SourceListTitle(SourceList* list, const QFileInfo& file);

    void AddItem(const QString& text, const QImage& icon, const QVariant& tag);
    void AddFolder(const std::shared_ptr<SourceListFolder>& folder);
    // Accepted and ignored.
    void InsertItem(const QString& text, int32_t index, const QImage& icon, const QVariant& tag);
    void InsertFolder(const QString& text, int32_t first, int32_t second, bool flag);
    int32_t ListCount() const;
    SourceListRowPtr Child(int32_t i) const;
    // The children themselves, not a copy.
    SourceListRows& Rows();

    SourceList* container() const;
    void setContainer(SourceList* list);
    QString text() const;
    void setText(const QString& text);
    bool expandable() const;
    void setExpandable(bool expandable);
    // Always true for a title that cannot be collapsed.
    bool expanded() const;
    void setExpanded(bool expanded);

    // Where the list's last paint put the row's top edge; -1 when it did not draw it.
    int32_t rowTop = 0;
    // The triangle the list last drew for the title; none until it draws one.
    std::shared_ptr<Polygon> DisclosureArrow;

  private:
    QPointer<SourceList> mContainer;
    QString mText;
    bool mExpandable = false;
    SourceListRows items;
    bool mExpanded = false;
};
