#pragma once
// A list's rows as its view shows them: how many, the text and tick of one,
// where it stands in the view, and the current row (-1 for none).
#include <QAbstractItemView>
#include <QRect>
#include <QString>

namespace brevan::testing {

inline int rowCount(const QAbstractItemView* view) { return view->model()->rowCount(); }
inline QModelIndex rowAt(const QAbstractItemView* view, int row) { return view->model()->index(row, 0); }
inline QString rowText(const QAbstractItemView* view, int row) { return rowAt(view, row).data().toString(); }
inline Qt::CheckState rowCheck(const QAbstractItemView* view, int row) {
    return rowAt(view, row).data(Qt::CheckStateRole).value<Qt::CheckState>();
}
inline QRect rowRect(const QAbstractItemView* view, int row) { return view->visualRect(rowAt(view, row)); }
inline int currentRow(const QAbstractItemView* view) {
    return view->currentIndex().isValid() ? view->currentIndex().row() : -1;
}

}  // namespace brevan::testing
