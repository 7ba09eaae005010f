#pragma once

#include "core/routes/route_arguments.h"

#include <QWidget>

#include <optional>

class RegisterForm;

// The stand-alone sign-up page ("/registerSeparate") with the referral field; a referral link
// opens it with the code already in that field.
class RegisterSeparateScreen : public QWidget
{
    Q_OBJECT
public:
    explicit RegisterSeparateScreen(std::optional<RegisterSeparateArgs> args = std::nullopt,
                                    QWidget* parent = nullptr);
    RegisterForm* form() const { return m_form; }

private:
    RegisterForm* m_form;
};
