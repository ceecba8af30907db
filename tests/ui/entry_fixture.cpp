#include "entry_fixture.h"

#include "core/kb_query.h"
#include "ui/advanced_list_view.h"
#include "ui/candidate_list.h"
#include "ui/exam_search_window.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace symptora::test {

void EntryWindowTest::SetUp() {
    fillKnowledgeBase(shell.kb.connection());
    shell.kb.connection().close();
    shell.dialogs.onShown = [this](const ScriptedDialogs::Shown& shown) {
        if (!shown.isDialog) {
            return;
        }
        // Copied: what the window does next may show other boxes and move the record.
        const QString title = shown.title;
        const auto handler = onWindow.find(title);
        if (handler != onWindow.end()) {
            handler->second();
        }
    };
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(shell.showAndActivate());
    shell.dialogs.shown.clear();
    window().CB_S->setFocus();
}

void EntryWindowTest::fillKnowledgeBase(KbConnection& connection) {
    const QStringList statements = {
        QStringLiteral("DELETE FROM Data"),
        QStringLiteral(
            "INSERT INTO Data (P, F, S, E, I) VALUES "
            "('Angine streptococcique', 40, '*Odynophagie | 3' || char(13, 10) || "
            "'Fièvre | 2' || char(13, 10) || 'Toux sèche', "
            "'TDR : Positif' || char(13, 10) || 'NFS : normale', 'hf123'), "
            "('Grippe', 30, 'Fièvre | 5' || char(13, 10) || 'Toux sèche | 2' || char(13, 10) || "
            "'Courbatures', 'NFS : normale' || char(13, 10) || 'PCR grippe : Positive', 'hf123'), "
            "('Scarlatine', 5, '*Langue framboisée | 4' || char(13, 10) || 'Fièvre', '0', "
            "'hf1'), "
            "('Prostatite', 10, 'Brûlures mictionnelles | 3' || char(13, 10) || 'Fièvre', "
            "'ECBU : Positif', 'h23'), "
            "('Gynécomastie pubertaire', 3, 'Gynécomastie | 2', '', 'h1')"),
        QStringLiteral("INSERT INTO SC (S, X, A, Exp, Sup) VALUES "
                       "('Fièvre', '', '', 'fievre hyperthermie', ''), "
                       "('Toux sèche', '', '', 'toux seche', ''), "
                       "('Odynophagie', '', '', 'odynophagie mal gorge avaler', ''), "
                       "('Courbatures', '', '', 'courbatures douleurs musculaires', ''), "
                       "('Langue framboisée', '', '1', 'langue framboisee', ''), "
                       "('Brûlures mictionnelles', 'h', '', 'brulures mictionnelles urines', ''), "
                       "('Toux', '', '', 'toux tousse', ''), "
                       "('Gynécomastie', '', '', 'gynecomastie seins', '')"),
        QStringLiteral("INSERT INTO EC (S, X, A, Exp, Sup) VALUES "
                       "('TDR : Positif', '', '', 'tdr test rapide streptocoque positif', ''), "
                       "('NFS : normale', '', '', 'nfs numeration normale', ''), "
                       "('PCR grippe : Positive', '', '', 'pcr grippe positive', ''), "
                       "('ECBU : Positif', 'h', '', 'ecbu urines positif', '')"),
        QStringLiteral("UPDATE Prm SET V = ' le la les de du a ' WHERE T = 'MS'"),
    };
    for (const QString& statement : statements) {
        execStatement(connection, statement);
    }
}

void EntryWindowTest::typeSign(const QString& text) {
    window().CB_S->setFocus();
    QTest::keyClicks(window().CB_S, text);
}

void EntryWindowTest::press(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : &window(), key);
}

QStringList EntryWindowTest::items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts.append(box->itemText(i));
    }
    return texts;
}

QStringList EntryWindowTest::signItems() const {
    return items(window().CB_S);
}

void EntryWindowTest::searchExam(const QString& words, const QString& line) {
    onWindow[QStringLiteral("Recherche d'examens complémentaires")] = [this, words, line] {
        TForm16* search = window().Form16;
        QTest::keyClicks(search->Edit1, words);
        foundExam = search->ListBox1->count() > 0 ? search->ListBox1->item(0)->text() : QString();
        const QList<QListWidgetItem*> lines = search->ListBox1->findItems(line, Qt::MatchExactly);
        ASSERT_EQ(lines.size(), 1) << line.toStdString();
        search->ListBox1->setCurrentItem(lines.first());
        search->Button1->click();
    };
    window().SpeedButton6->click();
}

QStringList EntryWindowTest::diagnoses() const {
    QStringList rows;
    TAdvancedListView* list = window().AListView1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        rows.append(list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(1));
    }
    return rows;
}

ScriptedDialogs::Shown EntryWindowTest::lastMessage() const {
    for (auto shown = shell.dialogs.shown.rbegin(); shown != shell.dialogs.shown.rend(); ++shown) {
        if (!shown->isDialog) {
            return *shown;
        }
    }
    return {};
}

QString EntryWindowTest::diagnosisTitle() const {
    return window().AListView1->headerItem()->text(1);
}

QString EntryWindowTest::tabTitle(int tab) const {
    return window().Entree_Edition->tabText(tab);
}

QString EntryWindowTest::signFormulaText() const {
    return window().RE_S->toPlainText();
}

QString EntryWindowTest::examFormulaText() const {
    return window().RE_E->toPlainText();
}

} // namespace symptora::test
