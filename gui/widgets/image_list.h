#pragma once
// The result pictures of the verification list: index 0 the red cross (failed),
// index 1 the green tick (matched), both 16 x 16 on a transparent background.

#include <QPixmap>

#include <array>

class TImageList {
public:
    TImageList();
    const QPixmap& Image(int index) const { return images_.at(static_cast<std::size_t>(index)); }
    static constexpr int kCount = 2;

private:
    std::array<QPixmap, kCount> images_;
};
