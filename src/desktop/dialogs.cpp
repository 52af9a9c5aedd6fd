#include "desktop/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "desktop/gui_thread.h"
#include "desktop/look.h"
#include "desktop/typed_names.h"
#include "platform/os/company_files.h"

namespace rqau::desktop {
namespace {

QMessageBox::StandardButton button_of(ui::Answer answer) {
    constexpr QMessageBox::StandardButton kButtons[] = {QMessageBox::Ok, QMessageBox::Yes,
                                                        QMessageBox::No, QMessageBox::Cancel};
    return kButtons[static_cast<int>(answer)];
}

QMessageBox* new_box(QWidget* parent, ui::Icon icon, std::string_view caption,
                     const QString& text) {
    constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                            QMessageBox::Question, QMessageBox::Warning,
                                            QMessageBox::Critical};
    // Any more would push the buttons off the screen.
    constexpr int kLongest = 1500;
    const QString title = qt_text(caption).trimmed();
    auto* box = new QMessageBox(parent);
    box->setIcon(kIcons[static_cast<int>(icon)]);
    box->setWindowTitle(title.isEmpty() ? "RQAU" : title);
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setText(text.size() > kLongest ? text.left(kLongest) + "…" : text);
    if (text.size() > kLongest) box->setDetailedText(text);
    // Captions carry part of the message, so the box is wide enough for one and the frame's
    // buttons. The least width is the column's: on the label it would replace that of its text.
    constexpr int kFrameButtons = 110;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->setColumnMinimumWidth(grid->columnCount() - 1,
                                    box->fontMetrics().horizontalAdvance(title) + kFrameButtons);
    }
    return box;
}

QStringList name_filters(const std::vector<ui::FileMask>& masks) {
    QStringList filters;
    for (const ui::FileMask& mask : masks) {
        // Here "*.*" would leave out the files that have no extension.
        const QString patterns = qt_text(mask.patterns).replace(';', ' ').replace("*.*", "*");
        filters << qt_text(mask.title) + " (" + patterns + ")";
    }
    return filters;
}

// A file's type and icon come from its name alone. Qt's own provider reads the first bytes of a
// file whose name does not tell its type, as a company's database; and on this system closing any
// descriptor of a file drops every lock that the process holds on it, SQLite's among them, so
// another program would take the company for unused and remove its log while it is written.
class NamedFileIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return icon(Drive);
        if (info.isDir()) return icon(Folder);
        const QMimeType type = type_of(info);
        return QIcon::fromTheme(type.iconName(),
                                QIcon::fromTheme(type.genericIconName(), icon(File)));
    }

    QString type(const QFileInfo& info) const override {
        if (!info.isFile()) return QFileIconProvider::type(info);  // reads no file
        const QMimeType type = type_of(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType type_of(const QFileInfo& info) const {
        return types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase types_;
};

// Leaves out the side files of databases and the key of the stored connection texts, which no user
// has any need to pick (os::hidden_from_choosers), and writes dates and sizes as the program's
// locale has them: Qt's file model writes them as the system's. The order is the file model's,
// which puts folders first and sizes by their number.
class ColombianFileModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        enum { kSize = 1, kModified = 3 };
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files ||
            (index.column() != kSize && index.column() != kModified)) {
            return QSortFilterProxyModel::data(index, role);
        }
        const QFileInfo file = files->fileInfo(mapToSource(index));
        if (index.column() == kModified) {
            return QLocale().toString(file.lastModified(), QLocale::ShortFormat);
        }
        return file.isDir() ? QString() : QLocale().formattedDataSize(file.size());
    }

    void sort(int column, Qt::SortOrder order) override { sourceModel()->sort(column, order); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) ||
               !os::hidden_from_choosers(files->filePath(index).toStdString());
    }
};

// One for every dialog, and for as long as the program runs: a dialog does not own its provider.
QAbstractFileIconProvider* named_file_icons() {
    static auto* const icons = new NamedFileIcons;
    return icons;
}

// Names types from names, lists no side files, and offers neither to rename nor to remove a file:
// a database renamed or removed under a connection loses what it writes next.
void guard_file_dialog(QFileDialog& dialog) {
    dialog.setIconProvider(named_file_icons());
    dialog.setProxyModel(new ColombianFileModel(&dialog));
    dialog.setOption(QFileDialog::ReadOnly);
}

// The calendar gives the day that it shows chosen. Turned to another page, by the header's arrows,
// its month's menu or its year, it takes the day chosen along, with its number where the month has
// it, as a desktop's calendar does: Qt's would show one month and give a day of another. Clicked,
// the header's year is edited in place; Enter there ends the edit, then the editor leaves the key
// to the dialog, which would press the button that the focus reaches as the editor hides, "Hoy",
// turning the calendar to today: the calendar keeps it, and however the edit ends the focus goes
// back to the days. A day takes Enter itself, as the default.
class CalendarKeys : public QObject {
public:
    explicit CalendarKeys(QCalendarWidget* calendar) : QObject(calendar) {
        calendar->installEventFilter(this);
        connect(calendar, &QCalendarWidget::currentPageChanged, this,
                [calendar](int year, int month) {
                    const QDate first(year, month, 1);
                    const int day = std::min(calendar->selectedDate().day(), first.daysInMonth());
                    calendar->setSelectedDate(first.addDays(day - 1));
                });
        if (auto* year = calendar->findChild<QSpinBox*>()) {
            connect(year, &QSpinBox::editingFinished, calendar,
                    [calendar] { calendar->setFocus(); });
        }
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

QDialog* new_calendar(QWidget* parent, Date date) {
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle("Calendario");
    auto* calendar = new QCalendarWidget;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setMinimumWidth(7 * characters_wide(*calendar, 5));  // or it cuts the days' names
    calendar->setMinimumDate(QDate(1801, 1, 1));
    if (date.valid()) calendar->setSelectedDate(QDate(date.year(), date.month(), date.day()));
    // Tab takes the buttons in the order made, here that in which they stand. Qt's box would hand
    // the focus that Tab brings it to the first on the screen, from which Tab would go back to the
    // calendar past those made before it.
    auto* buttons = new QDialogButtonBox;
    QObject::connect(buttons->addButton("&Hoy", QDialogButtonBox::ResetRole), &QPushButton::clicked,
                     calendar, [calendar] { calendar->setSelectedDate(QDate::currentDate()); });
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->setFocusProxy(nullptr);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    new CalendarKeys(calendar);
    calendar->setFocus();
    return dialog;
}

// Room for long names and whole dates; the name takes what the others leave.
void fit_file_dialog(QFileDialog& dialog) {
    if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        details->header()->setStretchLastSection(false);
    }
    const QSize screen = dialog.screen()->availableSize();
    dialog.resize(QSize(characters_wide(dialog, 120), dialog.fontMetrics().height() * 30)
                      .boundedTo(screen * 0.9));
    // And for the places at the left, "Equipo" and the user's folder, whole.
    if (auto* places = dialog.findChild<QSplitter*>("splitter")) {
        places->setSizes({characters_wide(dialog, 14), dialog.width()});
    }
}

}  // namespace

ui::Answer message_dialog(const ui::Message& message) {
    ui::Answer given = message.refusal();
    run_dialog(
        [&](QWidget* parent) {
            QMessageBox* box = new_box(parent, message.icon, message.caption,
                                       qt_text(message.text).replace('|', '\n'));
            for (const ui::Answer answer : message.buttons) box->addButton(button_of(answer));
            if (!message.buttons.empty()) {
                box->setDefaultButton(button_of(message.preset.value_or(message.buttons.front())));
                box->setEscapeButton(button_of(message.refusal()));
            }
            return box;
        },
        [&](QDialog&, int result) {
            for (const ui::Answer answer : message.buttons) {
                if (result == button_of(answer)) given = answer;
            }
        });
    return given;
}

bool halt_dialog(std::string_view text) {
    QPushButton* end = nullptr;
    bool go_on = true;
    run_dialog(
        [&](QWidget* parent) {
            QMessageBox* box = new_box(parent, ui::Icon::stop, "Proceso detenido", qt_text(text));
            QPushButton* resume = box->addButton("&Continuar", QMessageBox::AcceptRole);
            end = box->addButton("&Terminar el programa", QMessageBox::DestructiveRole);
            box->setDefaultButton(resume);
            box->setEscapeButton(resume);
            return box;
        },
        [&](QDialog& box, int) { go_on = static_cast<QMessageBox&>(box).clickedButton() != end; });
    return go_on;
}

QFileDialog* new_file_dialog(QWidget* parent, const ui::FileRequest& request) {
    QFileDialog* dialog = new_guarded_file_dialog(parent, request);
    // Qt's own, in Spanish, the same on every desktop.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    guard_file_dialog(*dialog);
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.masks.empty()) dialog->setNameFilters(name_filters(request.masks));
    const QFileInfo start(qt_text(request.start));
    if (start.isDir()) {
        dialog->setDirectory(start.absoluteFilePath());
    } else {
        dialog->setDirectory(start.absolutePath());
        dialog->selectFile(start.fileName());
    }
    fit_file_dialog(*dialog);
    return dialog;
}

namespace {

// Qt's own dialogs open file dialogs of their own, such as the print dialog's for its output file.
// Their model gets the provider of types by name as soon as it is made, when the dialog makes its
// first widget: before it is told its folder, or the file to select, whose type it asks for at
// once. The rest is done as the dialog shows.
class FileDialogDresser : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (event->type() == QEvent::ChildAdded && dialog) {
            auto* files =
                dialog->findChild<QFileSystemModel*>(QString(), Qt::FindDirectChildrenOnly);
            if (files && files->iconProvider() != named_file_icons()) {
                files->setIconProvider(named_file_icons());
            }
        }
        if (event->type() == QEvent::Show && dialog &&
            dynamic_cast<ColombianFileModel*>(dialog->proxyModel()) == nullptr) {
            guard_file_dialog(*dialog);
            fit_file_dialog(*dialog);
        }
        return false;
    }
};

// Those that GTK's theme for Qt has take Enter, as they take Space: it ticks a check box or a
// radio button, opens a list that drops down, and, in a group's frame, is swallowed, with whatever
// field of the group it came from. So it would reach neither the default of the window nor the next
// field. Under Qt's own theme they leave it to the window.
bool leaves_enter_to_window(const QWidget& widget) {
    if (const auto* list = qobject_cast<const QComboBox*>(&widget)) return !list->isEditable();
    return qobject_cast<const QGroupBox*>(&widget) || qobject_cast<const QCheckBox*>(&widget) ||
           qobject_cast<const QRadioButton*>(&widget);
}

// The key last let go, and when, in the window system's time: 0 for keys that a program made.
struct Release {
    int key = 0;
    quint64 time = 0;
};
Release last_release;

// Enter does what it does under Qt's own theme, whatever the desktop's. In a dialog it presses a
// small button that has the focus, as it does any other button, and meanwhile no button looks like
// the default; Qt leaves Enter there to the default. Enter held down presses nothing: it was
// pressed for the window or question before, and would answer this one too before the user could
// read it. Nor does Space held down press a button down again, in a dialog or a window: Qt lets
// only the presses that it marks as repeated go by, and a button pressed down by one that it does
// not mark is clicked by the release of the same instant that comes next, which would answer the
// question that the first click opened.
class DialogKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            last_release = {key->key(), key->timestamp()};
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) return false;
        auto* dialog = qobject_cast<QDialog*>(widget->window());
        auto* button = qobject_cast<QToolButton*>(widget);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Space && qobject_cast<QAbstractButton*>(widget)) {
                return held_down(*key);
            }
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
            if (dialog && held_down(*key)) return true;
            if (dialog && button) {
                button->click();
                return true;
            }
            // As the widget that ignores a key does: Qt offers it to the widget's parents.
            if (!leaves_enter_to_window(*widget)) return false;
            key->ignore();
            return true;
        }
        if (dialog == nullptr) return false;
        if (button == nullptr) return false;
        if (event->type() == QEvent::FocusIn) {
            // Not one of a dialog that it keeps for later, as the print dialog its printer's
            // properties, whose buttons are among its children too.
            for (QPushButton* other : dialog->findChildren<QPushButton*>()) {
                if (other->window() == dialog && other->isDefault()) default_ = other;
            }
            if (default_) default_->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            // A button that takes the focus next makes itself the default.
            if (default_) default_->setDefault(true);
            default_ = nullptr;
        }
        return false;
    }

private:
    QPointer<QPushButton> default_;
};

}  // namespace

bool held_down(const QKeyEvent& key) {
    return key.isAutoRepeat() || (key.timestamp() != 0 && key.key() == last_release.key &&
                                  key.timestamp() == last_release.time);
}

void dress_dialogs(QApplication& application) {
    // Qt's own dialogs, also where Qt opens one itself, as the print dialog its chooser ("..."):
    // under GTK's theme, which Debian's Qt recommends, that chooser is GTK's, which reads the first
    // bytes of every file that it lists to tell its type, a company's database and side files too.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    application.installEventFilter(new FileDialogDresser(&application));
    application.installEventFilter(new DialogKeys(&application));
}

std::optional<std::string> file_dialog(const ui::FileRequest& request) {
    std::optional<std::string> path;
    run_dialog([&](QWidget* parent) { return new_file_dialog(parent, request); },
               [&](QDialog& dialog, int result) {
                   const QStringList files = static_cast<QFileDialog&>(dialog).selectedFiles();
                   if (result == QDialog::Accepted && !files.empty())
                       path = files.front().toStdString();
               });
    return path;
}

std::optional<Date> calendar_dialog(Date date) {
    std::optional<Date> picked;
    run_dialog([&](QWidget* parent) { return new_calendar(parent, date); },
               [&](QDialog& dialog, int result) {
                   if (result != QDialog::Accepted) return;
                   const QDate day = dialog.findChild<QCalendarWidget*>()->selectedDate();
                   picked = Date::from(day.year(), day.month(), day.day());
               });
    return picked;
}

std::optional<int> popup_menu(const std::vector<std::string>& items) {
    std::optional<int> chosen;
    await_gui([&](QWidget* parent, const std::function<void()>& done) {
        auto* menu = new QMenu(parent);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (int position = 0; position < std::ssize(items); ++position) {
            if (position > 0) menu->addSeparator();
            menu->addAction(theme_icon("edit-find"), qt_text(items[position]), menu,
                            [&, position] { chosen = position; });
        }
        // A menu hides before it tells what was chosen.
        QObject::connect(menu, &QObject::destroyed, done);
        // At the mouse, unless it is elsewhere: a small button does not take the focus on a click.
        const QWidget* focus = parent && !parent->underMouse() ? parent->focusWidget() : nullptr;
        menu->popup(focus ? focus->mapToGlobal(focus->rect().bottomLeft()) : QCursor::pos());
    });
    return chosen;
}

QMessageBox* new_message_box(QWidget* parent, ui::Icon icon, std::string_view caption,
                             const QString& text) {
    return new_box(parent, icon, caption, text);
}

void name_types_by_name(QFileSystemModel& files) {
    files.setIconProvider(named_file_icons());
}

}  // namespace rqau::desktop
