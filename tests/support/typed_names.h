// A name typed in a file dialog, and what the dialog then asks or says.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

namespace rqau::test {

// Types the name and presses Enter, as the user does, and answers each question or refusal that
// comes with `answer`, or with its default button where it has no such one; gives their texts. The
// answer is clicked once the timer is done: a question that Qt asks then waits in an event loop of
// its own, where the timer fires again.
inline std::vector<std::string> enter_name(QFileDialog& dialog, const std::string& name,
                                           QMessageBox::StandardButton answer = QMessageBox::Ok) {
    auto* entry = dialog.findChild<QLineEdit*>("fileNameEdit");
    entry->setText(QString::fromStdString(name));
    std::vector<std::string> said;
    QTimer user;
    user.callOnTimeout([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        said.push_back(box->text().toStdString());
        QAbstractButton* button = box->button(answer);
        if (button == nullptr) button = box->defaultButton();
        QTimer::singleShot(0, button, &QAbstractButton::click);
    });
    user.start(1);
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return !dialog.isVisible() || (!said.empty() && (box == nullptr || !box->isVisible()));
    }));
    return said;
}

}  // namespace rqau::test
