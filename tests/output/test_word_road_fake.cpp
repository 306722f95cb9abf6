#include "output_fixture.h"
#include "word_fake.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QGuiApplication>
#include <QScreen>

using namespace output_test;
using R_puffer::put;

namespace {

const char16_t fett_an = 16, fett_aus = 17;

// The Word road on the recording stand-in: the calls the road makes.
class WordWegFake : public ::testing::Test {
protected:
    Ausgabe ausgabe;
    word_fake::Word word;
    word_fake::Zustand &z = *word.z;
};

TEST_F(WordWegFake, word_test_row_logs_every_step_and_leaves_the_document_open_at_its_start) {
    Typendef::prot_export = true;
    put(QStringLiteral("Test 2018"), 0);
    std::vector<Shown> shown;
    EXPECT_TRUE(ausgabe.word(&shown));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ausgabe.zeilen(), systemtexte::word_weg());

    const int sx = QGuiApplication::primaryScreen()->geometry().width();
    for (const QString &c :
         {QStringLiteral("Documents.Add(,,,True)"), QStringLiteral("Zoom.PageFit=2"),
          QStringLiteral("Application.Visible=True"), QStringLiteral("ActiveWindow.WindowState=1"),
          QStringLiteral("Application.WindowState=0"), QStringLiteral("Application.Left=0"),
          QStringLiteral("Application.Width=%1").arg(sx / 4), QStringLiteral("Application.Height=500"),
          QStringLiteral("Fields.Add(<obj>,-1,\"TITEL \",True)"),
          QStringLiteral("Fields.Add(<obj>,-1,\"TITLE \",True)"), QStringLiteral("Selection.TypeText(\"\"\"\")"),
          QStringLiteral("PageSetup.Orientation=0"), QStringLiteral("PageSetup.TopMargin=62.36"),
          QStringLiteral("PageSetup.LeftMargin=62.36"), QStringLiteral("PageSetup.RightMargin=17.01"),
          QStringLiteral("PageSetup.BottomMargin=28.35"), QStringLiteral("Font.Name=\"Courier New\""),
          QStringLiteral("Font.Size=10.00"), QStringLiteral("ParagraphFormat.LineSpacingRule=0"),
          QStringLiteral("Selection.TypeText(\"Test 2018\r\")"), QStringLiteral("Selection.HomeKey(6,0)")})
        EXPECT_TRUE(z.calls.contains(c)) << c.toStdString();
    EXPECT_EQ(z.mit(QStringLiteral("Application.ScreenUpdating=")),
              QStringList({"Application.ScreenUpdating=False", "Application.ScreenUpdating=True",
                           "Application.ScreenUpdating=True"}));
    EXPECT_TRUE(z.mit(QStringLiteral("Selection.InsertBreak")).isEmpty());
    EXPECT_TRUE(z.mit(QStringLiteral("Application.Quit")).isEmpty());
    // The title field is shown while its code is completed, and hidden again.
    EXPECT_EQ(z.mit(QStringLiteral("View.ShowFieldCodes=")),
              QStringList({"View.ShowFieldCodes=True", "View.ShowFieldCodes=False", "View.ShowFieldCodes=True",
                           "View.ShowFieldCodes=False"}));
}

TEST_F(WordWegFake, without_step_log_no_line_is_written_and_no_time_spent) {
    for (int i = 0; i < 20; ++i)
        put(QStringLiteral("Zeile"), 0);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(ausgabe.word());
    // With the log on, its 44 lines and more would wait 100 ms each.
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_TRUE(ausgabe.zeilen().isEmpty());
    EXPECT_EQ(z.mit(QStringLiteral("Selection.TypeText(\"Zeile")).size(), 20);
}

TEST_F(WordWegFake, the_title_reaches_the_field_verbatim) {
    put(QStringLiteral("x"), 0);
    EXPECT_TRUE(ausgabe.word(nullptr, QStringLiteral(R"(Müller "A\B")")));
    EXPECT_EQ(z.mit(QStringLiteral("Selection.TypeText(\"\"")),
              QStringList(2, QStringLiteral(R"x(Selection.TypeText(""Müller \"A\\B\"""))x")));
}

// Regression: a title whose field cannot be completed must not leave the
// document showing field codes.
TEST_F(WordWegFake, a_failed_title_switches_field_codes_off_again) {
    Automation::set_failure_hook([](const Automation::Object &o, Automation::CallKind, const Automation::Member &m) {
        if (o.typeName() == QLatin1String("Selection") && m.name == QLatin1String("MoveRight"))
            throw Automation::Error(m.name, o.typeName(), QStringLiteral("verweigert"));
    });
    put(QStringLiteral("x"), 0);
    EXPECT_TRUE(ausgabe.word());
    Automation::set_failure_hook(nullptr);
    EXPECT_EQ(z.mit(QStringLiteral("View.ShowFieldCodes=")),
              QStringList({"View.ShowFieldCodes=True", "View.ShowFieldCodes=False", "View.ShowFieldCodes=True",
                           "View.ShowFieldCodes=False"}));
}

struct Versionsfall {
    const char *name;
    const char *version;
    bool paste;
};

TEST_F(WordWegFake, the_major_version_chooses_between_paste_and_paste_special) {
    const Versionsfall faelle[] = {
        {"Word 16 pastes", "16.0.4266.1001", true},
        {"Word 8 pastes special", "8.0", false},
        {"a version without a dot counts as 9", "16", true},
        {"a version that is no number counts as 9", "acht.0", true},
    };
    diagramme_ohne_bild();
    for (const Versionsfall &f : faelle) {
        SCOPED_TRACE(f.name);
        z.calls.clear();
        z.version = QString::fromUtf8(f.version);
        R_puffer::dr_zeile = 0;
        put(QStringLiteral("xx8:1#"), 11);
        EXPECT_TRUE(ausgabe.word());
        EXPECT_EQ(z.mit(QStringLiteral("Selection.Paste()")).size(), f.paste ? 1 : 0);
        EXPECT_EQ(z.mit(QStringLiteral("Selection.PasteSpecial(,False,0,False,9)")).size(), f.paste ? 0 : 1);
    }
}

TEST_F(WordWegFake, control_characters_split_the_row_into_chunks_and_switch_the_format) {
    put(QStringLiteral("a") + QChar(fett_an) + QStringLiteral("b") + QChar(fett_aus), 0);
    put(QChar(2) + QStringLiteral("u") + QChar(1) + QChar(10) + QStringLiteral("k") + QChar(11) + QChar(3) +
            QStringLiteral("x") + QChar(5) + QChar(6) + QChar(30) + QChar(31) + QStringLiteral("y"),
        4);
    EXPECT_TRUE(ausgabe.word());
    QStringList seq;
    bool nach_titel = false;
    for (const QString &c : z.calls) {
        if (c == QLatin1String("ParagraphFormat.LineSpacingRule=0"))
            nach_titel = true;
        else if (nach_titel && (c.startsWith(QLatin1String("Selection.TypeText")) || c.startsWith(QLatin1String("Font."))))
            seq << c;
    }
    EXPECT_EQ(seq, QStringList({
                       "Selection.TypeText(\"a\")", "Font.Bold=1", "Selection.TypeText(\"b\")", "Font.Bold=0",
                       "Selection.TypeText(\"\r\")", "Font.Underline=1", "Selection.TypeText(\"u\")",
                       "Font.Underline=0", "Font.Size=6.00", "Selection.TypeText(\"k\")", "Font.Size=10.00",
                       "Selection.TypeText(\"x\")", "Selection.TypeText(\"y\r\")",
                   }));
}

TEST_F(WordWegFake, word_repaints_every_87_text_rows) {
    Typendef::prot_export = false;
    for (int i = 0; i < 180; ++i)
        put(QStringLiteral("r"), i % 2 ? 0 : 2);  // kind 2 is not written
    for (int i = 0; i < 90; ++i)
        put(QStringLiteral("r"), 4);
    EXPECT_TRUE(ausgabe.word());
    // 180 text rows: after rows 87 and 174 a refresh, then the end.
    EXPECT_EQ(z.mit(QStringLiteral("Application.ScreenUpdating=")).size(), 1 + 2 * 2 + 2);
}

TEST_F(WordWegFake, page_breaks_start_sections_of_their_own_page_kind) {
    diagramme_ohne_bild();
    Typendef::mit_briefkopf_oben = 4.0L;
    Typendef::mit_briefkopf_links = 3.0L;
    Typendef::mit_briefkopf_schrift = QStringLiteral("Arial");
    Typendef::mit_briefkopf_groesse = 12;
    put(QStringLiteral("eins"), 0);
    put(QString(), 6);
    put(QStringLiteral("xx8:1#"), 11);
    put(QString(), 6);
    put(QString(), 6);
    put(QStringLiteral("Kopf"), 15);
    put(QStringLiteral("zwei"), 0);
    put(QString(), 6);
    put(QStringLiteral("drei"), 0);
    put(QString(), 6);
    EXPECT_TRUE(ausgabe.word());
    // Chart page, an empty plain page between two breaks, letterhead page,
    // plain page; the last break starts nothing.
    EXPECT_EQ(z.mit(QStringLiteral("Selection.InsertBreak(2)")).size(), 4);
    EXPECT_EQ(z.mit(QStringLiteral("ActiveDocument.Range(")).size(), 4);
    EXPECT_EQ(z.mit(QStringLiteral("PageSetup.Orientation=")),
              QStringList({"PageSetup.Orientation=0", "PageSetup.Orientation=1", "PageSetup.Orientation=0",
                           "PageSetup.Orientation=0", "PageSetup.Orientation=0"}));
    // Only the first plain page and the chart page set right and bottom margins.
    EXPECT_EQ(z.mit(QStringLiteral("PageSetup.RightMargin=")),
              QStringList({"PageSetup.RightMargin=17.01", "PageSetup.RightMargin=42.52"}));
    EXPECT_EQ(z.mit(QStringLiteral("PageSetup.BottomMargin=")),
              QStringList({"PageSetup.BottomMargin=28.35", "PageSetup.BottomMargin=62.36"}));
    EXPECT_EQ(z.mit(QStringLiteral("PageSetup.TopMargin=")),
              QStringList({"PageSetup.TopMargin=62.36", "PageSetup.TopMargin=42.52", "PageSetup.TopMargin=62.36",
                           "PageSetup.TopMargin=113.39", "PageSetup.TopMargin=62.36"}));
    EXPECT_TRUE(z.calls.contains("Font.Name=\"Arial\""));
}

TEST_F(WordWegFake, a_chart_page_fills_the_landscape_page_at_4_to_3_and_a_chart_in_the_text_has_a_fixed_size) {
    diagramme_ohne_bild();
    put(QStringLiteral("xx8:1#"), 11);
    put(QStringLiteral("xx8:1#20"), 12);
    put(QStringLiteral("xx8:2#"), 11);
    EXPECT_TRUE(ausgabe.word());
    EXPECT_EQ(z.mit(QStringLiteral("Selection.Paste()")).size(), 2);
    EXPECT_EQ(z.mit(QStringLiteral("ShapeRange.Height=")),
              QStringList({"ShapeRange.Height=490.00", "ShapeRange.Height=323.15"}));
    EXPECT_EQ(z.mit(QStringLiteral("ShapeRange.Width=")),
              QStringList({"ShapeRange.Width=653.33", "ShapeRange.Width=466.02"}));
    EXPECT_EQ(z.mit(QStringLiteral("WrapFormat.Type=")),
              QStringList({"WrapFormat.Type=4", "WrapFormat.Type=4", "WrapFormat.Type=4"}));
    EXPECT_EQ(z.mit(QStringLiteral("ShapeRange.RelativeHorizontalPosition=")).size(), 1);
}

TEST_F(WordWegFake, letterhead_text_box_types_the_lines_that_are_not_empty) {
    R_defs::seiten_parameter.kopf_drucken = QStringLiteral("Text drucken");
    R_print::briefkopf_text_fettdruck = true;
    R_defs::sammel.Briefkopftext[1] = QStringLiteral("Erste");
    R_defs::sammel.Briefkopftext[3] = QStringLiteral("Dritte");
    R_defs::sammel.Briefkopftext[8] = QStringLiteral("Achte");
    Typendef::brkopfmittext_vonlinks = 2.0L;
    Typendef::brkopfmittext_vonoben = 1.0L;
    put(QStringLiteral("K"), 15);
    put(QStringLiteral("Text"), 0);
    EXPECT_TRUE(ausgabe.word());
    EXPECT_TRUE(z.calls.contains("Shapes.AddTextbox(1,56.69,28.35,524.41,141.73)"));
    QStringList getippt = z.mit(QStringLiteral("Selection.TypeText("));
    getippt.erase(getippt.begin(), getippt.begin() + 2);  // the two titles
    EXPECT_EQ(getippt, QStringList({"Selection.TypeText(\"Erste\")", "Selection.TypeText(\"\r\")",
                                    "Selection.TypeText(\"Dritte\")", "Selection.TypeText(\"\r\")",
                                    "Selection.TypeText(\"Achte\")", "Selection.TypeText(\"Text\r\")"}));
    EXPECT_EQ(z.mit(QStringLiteral("Font.Bold=")), QStringList({"Font.Bold=-1", "Font.Bold=0"}));
    EXPECT_TRUE(z.calls.contains("Line.Visible=0"));
    EXPECT_TRUE(z.calls.contains("TextRange.Collapse(1)"));
}

TEST_F(WordWegFake, letterhead_picture_is_placed_behind_the_text_on_the_page) {
    R_defs::seiten_parameter.kopf_drucken = QStringLiteral("Bitmap/JPEG drucken");
    R_defs::seiten_parameter.briefkopf_in_textverarb_einbetten = 1;
    R_defs::sammel.Briefkopfname = QStringLiteral("/tmp/kopf.png");
    Typendef::brkopf_vonlinks = 1.0L;
    Typendef::brkopf_vonoben = 0.5L;
    put(QStringLiteral("K"), 15);
    EXPECT_TRUE(ausgabe.word());
    EXPECT_TRUE(z.calls.contains("InlineShapes.AddPicture(\"/tmp/kopf.png\",False,True,<obj>)"));
    for (const char *c : {"ShapeRange.RelativeHorizontalPosition=1", "ShapeRange.RelativeVerticalPosition=1",
                          "ShapeRange.Left=28.35", "ShapeRange.Top=14.17", "ShapeRange.LockAnchor=-1",
                          "WrapFormat.Type=3", "ShapeRange.ZOrder(5)"})
        EXPECT_TRUE(z.calls.contains(QString::fromUtf8(c))) << c;
}

TEST_F(WordWegFake, the_progress_window_shows_the_phases_and_is_emptied_when_no_document_comes) {
    Tberech fenster;
    R_berech::berech = &fenster;
    put(QStringLiteral("x"), 0);
    EXPECT_TRUE(ausgabe.word());
    EXPECT_EQ(fenster.lzusatz->text(), "Datenübertragung an Microsoft Word");

    Automation::set_failure_hook([](const Automation::Object &o, Automation::CallKind, const Automation::Member &m) {
        if (o.typeName() == QLatin1String("Documents") && m.name == QLatin1String("Add"))
            throw Automation::Error(m.name, o.typeName(), QStringLiteral("verweigert"));
    });
    EXPECT_FALSE(ausgabe.word());
    Automation::set_failure_hook(nullptr);
    EXPECT_EQ(fenster.lzusatz->text(), "");
    R_berech::berech = nullptr;
}

TEST_F(WordWegFake, an_empty_buffer_gives_an_empty_open_document) {
    EXPECT_TRUE(ausgabe.word());
    EXPECT_EQ(z.mit(QStringLiteral("Documents.Add")).size(), 1);
    EXPECT_EQ(z.mit(QStringLiteral("Selection.TypeText(")).size(), 2);  // the two titles
    EXPECT_TRUE(z.mit(QStringLiteral("PageSetup.")).isEmpty());
    EXPECT_EQ(z.bildschirm(), "True");
}

TEST_F(WordWegFake, with_a_file_name_the_document_is_saved_in_word_97_format_and_closed) {
    put(QStringLiteral("x"), 0);
    R_defs::seiten_parameter.ergebnisse_vergleichen = 1;
    z.dokumente = 0;
    EXPECT_TRUE(ausgabe.word(nullptr, QString(), QStringLiteral("/tmp/ergebnis.doc")));
    EXPECT_TRUE(z.calls.contains("ActiveDocument.SaveAs(\"/tmp/ergebnis.doc\",0)"));
    EXPECT_TRUE(z.calls.contains("ActiveDocument.Close(False,False,False)"));
    EXPECT_TRUE(z.calls.contains("Application.Quit()"));
    EXPECT_TRUE(z.mit(QStringLiteral("Selection.HomeKey(6")).isEmpty());
    EXPECT_EQ(z.bildschirm(), "True");
}

struct Fehlerfall {
    const char *name;
    const char *objekt;  // refused member's object, "" for none
    const char *member;
    const char *zeile;   // the buffer row
    std::uint8_t art;
    QString meldung;
    bool gesperrt_gewesen;  // screen updating was switched off before the failure
};

const QString word_name = QStringLiteral("Microsoft Word");
const QString allgemein = systemtexte::meldung(QStringLiteral("Es konnten keine weiteren")).arg(word_name);

TEST_F(WordWegFake, a_failed_step_shows_its_message_fails_the_call_and_leaves_nothing_locked) {
    const QString diagramm = systemtexte::meldung(QStringLiteral("Das Diagramm Nr."));
    const Fehlerfall faelle[] = {
        {"documents add", "Documents", "Add", "x", 0, systemtexte::meldung(QStringLiteral("In Word konnte kein")),
         false},
        {"type text", "Selection", "TypeText", "x", 0, allgemein, true},
        {"page set-up", "PageSetup", "TopMargin", "x", 0, allgemein, true},
        {"bold switch", "Font", "Bold", "a\x10" "b", 0, allgemein, true},
        {"malformed chart row", "", "", "xx8-1#", 11, diagramm.arg(QStringLiteral("xx8-1#"), word_name), true},
        {"paste refused", "Selection", "Paste", "xx8:1#", 11, diagramm.arg(QStringLiteral("8"), word_name), true},
        {"letterhead text box", "Shapes", "AddTextbox", "K", 15, allgemein, true},
        {"save", "ActiveDocument", "SaveAs", "x", 0,
         systemtexte::meldung(QStringLiteral("Das Microsoft Word-Dokument")), true},
        {"document count at the end", "Documents", "Count", "x", 0,
         systemtexte::meldung(QStringLiteral("Die Verbindung zu Microsoft Word")), true},
    };
    diagramme_ohne_bild();
    for (const Fehlerfall &f : faelle) {
        SCOPED_TRACE(f.name);
        z.calls.clear();
        R_puffer::dr_zeile = 0;
        put(QString::fromUtf8(f.zeile), f.art);
        R_defs::seiten_parameter.kopf_drucken = QStringLiteral("Text drucken");
        R_defs::seiten_parameter.ergebnisse_vergleichen = 1;
        const QString objekt = QString::fromUtf8(f.objekt), member = QString::fromUtf8(f.member);
        Automation::set_failure_hook([objekt, member](const Automation::Object &o, Automation::CallKind,
                                                      const Automation::Member &m) {
            if (o.typeName() == objekt && m.name.compare(member, Qt::CaseInsensitive) == 0)
                throw Automation::Error(m.name, objekt, QStringLiteral("verweigert"));
        });
        std::vector<Shown> shown;
        const bool save = QLatin1String(f.name) == QLatin1String("save");
        EXPECT_FALSE(ausgabe.word(&shown, QString(), save ? QStringLiteral("/tmp/x.doc") : QString()));
        Automation::set_failure_hook(nullptr);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, f.meldung);
        EXPECT_EQ(z.bildschirm(), f.gesperrt_gewesen ? "True" : "");
        EXPECT_EQ(R_print::WordApp->connected(), false);

        // The next run goes through.
        z.calls.clear();
        R_puffer::dr_zeile = 0;
        put(QStringLiteral("y"), 0);
        EXPECT_TRUE(ausgabe.word(&shown));
        EXPECT_TRUE(shown.empty());
    }
}

// Regression: an exception that leaves the road must not leave Word's screen
// updating off.
TEST_F(WordWegFake, an_exception_that_ends_the_road_switches_screen_updating_on_again) {
    diagramm_anbindung::set_ersatz({[](R_defs2::ergebnis_record &) { throw std::runtime_error("Katalog kaputt"); },
                                    [](Typendef::diag_record &, bool, bool) { return true; }});
    put(QStringLiteral("xx8:1#"), 11);
    EXPECT_THROW(ausgabe.word(), std::runtime_error);
    EXPECT_EQ(z.mit(QStringLiteral("Application.ScreenUpdating=")),
              QStringList({"Application.ScreenUpdating=False", "Application.ScreenUpdating=True"}));
    EXPECT_FALSE(R_print::WordApp->connected());
}

TEST_F(WordWegFake, a_refused_connection_names_the_server_its_code_and_the_version) {
    Typendef::prot_export = true;
    z.verbindung_verweigert = true;
    put(QStringLiteral("x"), 0);
    std::vector<Shown> shown;
    EXPECT_FALSE(ausgabe.word(&shown));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.section(QStringLiteral("Interner OLE-Fehler von Word: "), 0, 0),
              "Es konnte keine Verbindung zu Microsoft Word hergestellt werden!\r\r");
    EXPECT_TRUE(shown[0].text.endsWith(
        "\rWord.ApplicationError Code: -2146959355 [80080005]\r\rWord-Version: Konnte nicht ermittelt werden."))
        << shown[0].text.toStdString();
    EXPECT_TRUE(z.mit(QStringLiteral("Documents")).isEmpty());
    EXPECT_EQ(ausgabe.zeilen(), QStringList({"WordApp:=TWordApplication.create ausgeführt.",
                                             "WordDoc:=TWordDocument.create ausgeführt.",
                                             "WordFont:=TWordFont.create ausgeführt.",
                                             "WordParagraphFormat:=TWordParagraphFormat.create ausgeführt."}));
}

}  // namespace
