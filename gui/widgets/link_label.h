#pragma once
// A label drawn as a web link (blue, underlined, hand pointer) that reports clicks. Given
// a focus policy, it reports Enter and Space as a click and shows the focus frame.

#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
