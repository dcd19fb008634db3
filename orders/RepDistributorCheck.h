#pragma once

#include "ui/Singleton.h"

#include <QWidget>

namespace tarvo {

// A report holder: a window that is never shown; it owns a report layout and
// the data sets that feed it.
class TfmCheck : public QWidget, public ui::Singleton<TfmCheck>
{
    Q_OBJECT
public:
    explicit TfmCheck(QWidget *parent = nullptr);

    // Previews the receipt of the order and returns when the preview closes.
    void print(int idOrder);
};

} // namespace tarvo
