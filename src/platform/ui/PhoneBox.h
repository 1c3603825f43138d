#pragma once

#include <QLineEdit>

namespace ui {

// A phone or fax box typed through the mask "(###) ###-####" with the prompt
// "_". Read and write it through value()/setValue(): its value is "" while no
// digit is typed, else the text as shown ("(555) 123-4567"; a partly typed
// number keeps its prompts, "(555) 12_-____"). A stored value is shown again
// whether it was kept with or without the mask's characters.
class PhoneBox : public QLineEdit {
    Q_OBJECT
public:
    explicit PhoneBox(QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& stored);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace ui
