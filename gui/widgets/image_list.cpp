/*
 * Loads both result pictures from the program's resources, in index order.
 */
#include "gui/widgets/image_list.h"

TImageList::TImageList()
    : images_{QPixmap(QStringLiteral(":/images/cross.xpm")),
              QPixmap(QStringLiteral(":/images/tick.xpm"))} {}
