#pragma once

#include "domain/models/exam/sheet_model.h"
#include "presentation/componants/rounded_box.h"

class CustomText;
class TextLinkButton;

// The score of a scored submission, centred: "نتيجة الامتحان", right answers "/" questions (each 0
// when the sheet says nothing), and "حسنا", which closes the dialog.
class ResultDialog : public RoundedBox
{
    Q_OBJECT
public:
    explicit ResultDialog(const SheetModel& sheet, QWidget* parent = nullptr);

    // Opens the dialog over the window's current route.
    static ResultDialog* open(const SheetModel& sheet);

    QString scoreText() const;
    TextLinkButton* okButton() const { return m_ok; }

private:
    CustomText* m_score = nullptr;
    TextLinkButton* m_ok = nullptr;
};
