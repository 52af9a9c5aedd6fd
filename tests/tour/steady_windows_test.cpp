// Windows that hold still: what a window shows or hides moves nothing else in it.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <map>

#include "demo_tour.h"

namespace rqau::test {
namespace {

using namespace testing;

struct Change {
    std::string_view control;
    std::string_view value = {};
    bool chosen = false;  // the value is the words to pick its row in the entry's selector
    bool shows = true;    // false for a step that only readies the next one
};

Change chosen(std::string_view control, std::string_view words, bool shows = true) {
    return {control, words, true, shows};
}

struct Shifting {
    std::string_view row;
    std::vector<Change> changes;  // each shows or hides something
    // Run on the company before the window opens, to give it what the changes need.
    std::string_view statement = {};
    // The changes are made in the security editor that Alt+F12 opens over the row's window.
    bool in_security = false;
};

void PrintTo(const Shifting& window, std::ostream* out) {
    *out << window.row << (window.in_security ? ", its security" : "");
}

// Where each widget of the window stands, and its size.
std::map<const QWidget*, QRect> places(QWidget& window) {
    for (int depth = 0; depth < 10; ++depth) QApplication::processEvents();
    std::map<const QWidget*, QRect> found{{&window, window.rect()}};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->isVisibleTo(&window) && widget->window() == &window) {
            found.emplace(widget, QRect(widget->mapTo(&window, QPoint()), widget->size()));
        }
    }
    return found;
}

// Its size follows the scroll bar, which comes and goes with the list's rows.
bool in_scroll_area(const QWidget& widget) {
    for (const QWidget* holder = widget.parentWidget(); holder; holder = holder->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(holder)) return true;
    }
    return false;
}

// The widgets that are seen both before and after, and stand elsewhere after.
std::vector<std::string> moved(const std::map<const QWidget*, QRect>& before,
                               const std::map<const QWidget*, QRect>& after) {
    std::vector<std::string> found;
    for (const auto& [widget, place] : after) {
        const auto was = before.find(widget);
        if (was == before.end() || was->second == place) continue;
        // A sheet's bar grows to the right for a tab that it shows; what a list holds, when the
        // rows that it shows need a scroll bar or no longer do.
        if (was->second.topLeft() == place.topLeft() &&
            (qobject_cast<const QTabBar*>(widget) || in_scroll_area(*widget))) {
            continue;
        }
        const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className()
                                                            : widget->objectName();
        found.push_back(QString("%1 from %2,%3 %4x%5 to %6,%7 %8x%9")
                            .arg(name)
                            .arg(was->second.x())
                            .arg(was->second.y())
                            .arg(was->second.width())
                            .arg(was->second.height())
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height())
                            .toStdString());
    }
    return found;
}

const Shifting kShifting[] = {
    {"De Históricos/Movimientos/Acumulados", {{"?GLO:HIS"}, {"?GLO:HIS"}}},
    {"De Archivos Texto",
     {{"?GLO:MNJVARTRAB"},
      {"?GLO:TIP_AUMENTO", "Asignaturas"},
      {"?GLO:TIP_AUMENTO", "Normal"},
      {"?GLO:MNJVARTRAB"}}},
    {"Por Parámetros",
     {{"?GLO:ANTIGUEDAD", "Mixta"},
      {"?GLO:FIJO"},
      {"?GLO:ANTIGUEDAD", "Cumpleaños"},
      {"?GLO:ANTIGUEDAD", "Salario"},
      {"?GLO:TP_AUMENTO", "Fijo"},
      {"?GLO:FIJO"},
      {"?GLO:ANTIGUEDAD", "Normal"},
      // The days' entry stays, under each of its three prompts.
      {"?GLO:ANTIGUEDAD", "Antiguedad"},
      {"?GLO:ANTIGUEDAD", "Rango"},
      {"?GLO:ANTIGUEDAD", "Salario"},
      {"?GLO:ANTIGUEDAD", "Antiguedad"},
      {"?GLO:ANTIGUEDAD", "Normal"}}},
    {"Cambios de Nómina de Empleados",
     {{"?GLO:INDIVI", "Colectivo"},
      {"?GLO:USAAGRUPCPT", "Incluidos"},
      {"?GLO:INDIVI", "Global"},
      {"?GLO:USAAGRUPCPT", "No"},
      {"?GLO:INDIVI", "Individual"}}},
    {"Cálculo de Salarios Promedios",
     {{"?GLO:INDIVI", "Colectivo"},
      {"?GLO:GRBVTR", "Si"},
      {"?GLO:INDIVI", "Individual"},
      {"?glo:agrupa_hr", "HORA"},
      {"?glo:agrupa_hr"}}},
    // "Dato" stands for a structure whose level is known, which "Proyecto" no longer is; concept
    // 511 sums no periods.
    {"Cálculo Semestral de Retención",
     {{"?LOC:ENTREFECHAS"},
      {"?LOC:TIPOCLA", "Estructura"},
      {"?GLO:CLASIFICA", "Proyecto"},
      {"?GLO:CLASIFICA", "Area"},
      {"?LOC:TIPOCLA", "Empleado"},
      {"?glo:concepto", "511"},
      {"?glo:concepto", "510"},
      {"?LOC:ENTREFECHAS"}},
     "DELETE FROM DTR WHERE INDICE = 'Proyecto'"},
    {"Cálculo Ingresos Gravable",
     {{"?LOC:TIPOCLA", "Estructura"},
      {"?GLO:CLASIFICA", "Proyecto"},
      {"?GLO:CLASIFICA", "Area"},
      {"?glo:concepto", "511"},
      {"?glo:concepto", "510"},
      {"?LOC:TIPOCLA", "Todos"}},
     "DELETE FROM DTR WHERE INDICE = 'Proyecto'"},
    {"Sustitucion Patronal", {{"?GLO:INDDEPURA"}, {"?GLO:INDDEPURA"}}},
    {"de Empleados", {{"?GLO:HIS"}, {"?GLO:HIS"}}},
    {"Global (Cédula por Código)", {{"?GLO:CHEMPTAB"}, {"?GLO:CHEMPTAB"}}},
    {"Reconstrucción del Gentiex", {{"?LOC:TIPOTRANS", "Fija"}, {"?LOC:TIPOTRANS", "Banco"}}},
    // Its buttons stand only while a movement is loaded: an employee and a period.
    {"Cambios en Movimientos",
     {{"?GLO:E_D", "100001", false, false},
      chosen("?GLO:PRD", "Dic 2026 2ª"),
      chosen("?GLO:PRD", "Ene 2025 1ª"),
      chosen("?GLO:PRD", "Dic 2026 2ª")}},
    // Its buttons stand only while a period is chosen, which a payroll without calendar has not.
    {"Cambiar Estado de Períodos",
     {{"?List", "Planta mensual"}, {"?List", "Planta quincenal"}},
     "DELETE FROM CPR WHERE TIPO_NOM = '02' AND CLASE_NOM = '01'"},
    {"Por Parámetros",
     {{"?Access", "Con estos derechos"}, {"?Access", "Con los derechos de cada usuario"}},
     {},
     true},
};

class ShiftingWindowTour : public DemoTour, public WithParamInterface<Shifting> {};

TEST_P(ShiftingWindowTour, ShowingOrHidingAControlMovesNothingElse) {
    if (!GetParam().statement.empty()) {
        ASSERT_GT(company("01").execute(GetParam().statement), 0);
    }
    open(GetParam().row);
    if (GetParam().in_security) {
        QTest::keyClick(user.front(), Qt::Key_F12, Qt::AltModifier);
        user.await_title("RQAU VERSION");
        user.agree();
        user.await_title("Seguridad de");
    }
    QWidget& window = user.rest();
    const auto first = places(window);
    for (const auto& [control, value, is_chosen, shows] : GetParam().changes) {
        const auto before = places(window);
        if (is_chosen) {
            user.choose(control, value);
        } else {
            user.use(control, value);
        }
        const auto after = places(window);
        const auto seen = [](const std::map<const QWidget*, QRect>& places) {
            std::vector<const QWidget*> widgets;
            for (const auto& place : places) widgets.push_back(place.first);
            return widgets;
        };
        if (shows) {
            EXPECT_NE(seen(after), seen(before))
                << control << " " << value << " shows or hides nothing";
        }
        EXPECT_THAT(moved(before, after), IsEmpty()) << control << " " << value;
        EXPECT_THAT(moved(first, after), IsEmpty()) << control << " " << value;
    }
    window.close();
    finish();
}

INSTANTIATE_TEST_SUITE_P(Menu, ShiftingWindowTour, ValuesIn(kShifting));

// The question opens on Cancel, which Enter gives at once; Enter and Space press "Sí" once the
// focus is there, and then it alone looks like the default.
TEST_F(DemoTour, TheSecurityQuestionOpensOnCancelAndTakesEnterForTheFocusedButton) {
    open("Por Parámetros");
    QWidget* const window = user.front();
    const struct {
        bool to_yes;
        Qt::Key key;
    } cases[] = {{false, Qt::Key_Return}, {true, Qt::Key_Return}, {true, Qt::Key_Space}};
    for (const auto& one : cases) {
        QTest::keyClick(window, Qt::Key_F12, Qt::AltModifier);
        user.await_title("RQAU VERSION");
        auto& box = dynamic_cast<QMessageBox&>(user.rest());
        auto& yes = dynamic_cast<QPushButton&>(*box.button(QMessageBox::Yes));
        auto& cancel = dynamic_cast<QPushButton&>(*box.button(QMessageBox::Cancel));
        EXPECT_EQ(QApplication::focusWidget(), &cancel);
        EXPECT_TRUE(cancel.isDefault());
        if (one.to_yes) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), &yes);
            EXPECT_FALSE(cancel.isDefault());
            EXPECT_TRUE(yes.isDefault());
        }
        QTest::keyClick(QApplication::focusWidget(), one.key);
        QtUser::await("the answer", [&] { return user.ready() && user.front() != &box; });
        if (!one.to_yes) {
            EXPECT_EQ(user.front(), window) << user.sees();
            continue;
        }
        EXPECT_THAT(user.sees(), StartsWith("Seguridad de"));
        user.escape();
        QtUser::await("the rights editor to close",
                      [&] { return user.ready() && user.front() == window; });
    }
    finish();
}

// In a window that has a main button, Enter presses the button that has the focus: "Salir" leaves
// the selector without choosing the row that "Seleccionar" would take.
TEST_F(DemoTour, EnterPressesTheFocusedButtonOfAWindowWithAMainButton) {
    open("Sustitucion Patronal");
    const auto chosen = [&] {
        return user.rest().findChild<QLineEdit*>("?Loc:ciaHasta")->text().toStdString();
    };
    const std::string before = chosen();
    ASSERT_NE(before, "02");
    for (const char* const button : {"?Close", "?Select"}) {
        user.use("?CallLookup:3");
        user.await_title("Compañías");
        user.use("?Browse:1", "02");
        QWidget& selector = user.rest();
        auto* focus = selector.findChild<QWidget*>(button);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        QtUser::await("the selector to close",
                      [&] { return user.ready() && user.front() != &selector; });
        EXPECT_THAT(user.sees(), StartsWith("Sustitucion Patronal"));
        EXPECT_EQ(chosen(), button == std::string_view("?Close") ? before : "02") << button;
    }
    user.front()->close();
    finish();
}

}  // namespace
}  // namespace rqau::test
