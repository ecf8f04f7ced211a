#pragma once
// The rows of the "Compare from MD5 File" list as a user meets them: the caption, and
// the words that the tooltip and the accessible description give for the row.

#include "windows/main.h"

#include <QAbstractItemModel>
#include <QString>
#include <QTreeView>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

struct TRowSeen {
    QString caption;
    QString words; // "OK", "File not found", ...
    bool operator==(const TRowSeen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TRowSeen& row) {
    out << "{" << row.caption.left(80).toStdString();
    if (row.caption.size() > 80)
        out << "... (" << row.caption.size() << " characters)";
    return out << ", " << row.words.toStdString() << "}";
}

inline std::vector<TRowSeen> VerifyRowsSeen() {
    std::vector<TRowSeen> rows;
    const QAbstractItemModel* model = frmMainForm->lvMD5Contents->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        EXPECT_EQ(model->data(index, Qt::ToolTipRole),
                  model->data(index, Qt::AccessibleDescriptionRole));
        rows.push_back({model->data(index, Qt::DisplayRole).toString(),
                        model->data(index, Qt::ToolTipRole).toString()});
    }
    return rows;
}
