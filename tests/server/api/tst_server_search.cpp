#include "api/search_index.h"
#include "api_session.h"
#include "client_fixture.h"
#include "store/sqlite_db.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

// Search over articles and posts: a word inside a run of Han characters, in a title or a body,
// of any length and case, title matches first, pages without repeats, an index that follows
// every change and is built for databases from before it, and bodies of members-only posts
// that stay with the club's members. The words are characters the demo content never uses.
class TestServerSearch : public QObject
{
    Q_OBJECT
    std::unique_ptr<ClientFixture> m_client;
    VexaServer *m_server = nullptr;

    struct Route
    {
        QString path;
        QString wordKey;
        QString idKey;
    };
    static Route route(const QString &kind)
    {
        return kind == "articles" ? Route{"/api/contents/search", "kwy", "cid"} : Route{"/api/community/search", "word", "id"};
    }

    static ResponseModel search(const ApiSession &viewer, const QString &kind, const QString &word, int page = 1,
                                const QString &lastIx = "0")
    {
        const Route r = route(kind);
        return viewer.call(r.path, QJsonObject{{r.wordKey, word}, {"page", page}, {"last_ix", lastIx}, {"limit", 15}});
    }
    static QStringList titles(const ResponseModel &reply)
    {
        QStringList out;
        for (const QJsonValue &item : reply.data.toObject()["list"].toArray())
            out.append(item.toObject()["title"].toString());
        return out;
    }

    // A published article as stored bodies are written (HTML), its text made as a start makes it.
    qint64 article(const QString &title, const QString &html)
    {
        SqliteDb &sql = m_server->db().sql();
        sql.exec("INSERT INTO contents (title, body, author_id, category_id, status, created_at) "
                 "VALUES (?1, ?2, 1, 2, 2, '2026-01-01 08:00:00')",
                 {title, html});
        const qint64 id = sql.lastInsertId();
        SearchIndex::fillMissing(m_server->db());
        return id;
    }
    // A post written through the editor's operation (markdown), then passed by review.
    qint64 post(const ApiSession &author, const QString &title, const QString &markdown, bool forMembers = false)
    {
        const ResponseModel made = author.call("/api/community/create_post",
                                               QJsonObject{{"topic_id", "1"}, {"title", title}, {"content", markdown},
                                                           {"is_subscribe", forMembers ? 1 : 0}});
        if (!made.ok())
            qFatal("post could not be made: %s", qPrintable(made.msg));
        const qint64 id = made.data.toObject()["id"].toInteger();
        m_server->db().sql().exec("UPDATE posts SET status = 1 WHERE id = ?1", {id});
        return id;
    }

private slots:
    void initTestCase()
    {
        m_client = std::make_unique<ClientFixture>();
        m_server = &m_client->startServer();
        // The same two items as an article (HTML) and as a post (markdown): one holds the
        // words in its title, the other, newer, in its body.
        article("我们都爱靐齉魕的前齾龗后故事", "<p>平常的正文</p>");
        article("平常的标题",
                "<p>正文里藏着\"靐齉魕\"三个字，靐齉魕，又是靐齉魕，甲鼺乙，前齾龗后，<b>QuokkaFish</b> 和 Qx。</p>"
                "<p><a href=\"https://zzqq.example/\">一个链接</a><img src=\"{{img}}pic/zzqq.jpg\"></p>");
        const ApiSession author = ApiSession::registered(*m_server, "search_author");
        post(author, "我们都爱靐齉魕的前齾龗后故事", "平常的正文");
        post(author, "平常的标题",
             "正文里藏着\"靐齉魕\"三个字，靐齉魕，又是靐齉魕，甲鼺乙，前齾龗后，**QuokkaFish** 和 Qx。\n\n[一个链接](https://zzqq.example/)");
    }
    void cleanupTestCase() { m_client.reset(); }

    void findsWords_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("found");
        const QString inTitle = "我们都爱靐齉魕的前齾龗后故事";
        const QString inBody = "平常的标题";
        for (const QString kind : {"articles", "posts"}) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(kind + ": " + name)) << kind; };
            // The title's match goes first, although the body's item is the newer one and holds the
            // word three times in a shorter text.
            row("three characters inside longer runs") << "靐齉魕" << QStringList{inTitle, inBody};
            row("two characters") << "齾龗" << QStringList{inTitle, inBody};
            row("one character inside a run") << "鼺" << QStringList{inBody};
            row("English in its own case") << "QuokkaFish" << QStringList{inBody};
            row("English in lower case") << "quokkafish" << QStringList{inBody};
            row("English in upper case") << "QUOKKAFISH" << QStringList{inBody};
            row("two letters in another case") << "qX" << QStringList{inBody};
            row("blanks around the word") << "  靐齉魕 " << QStringList{inTitle, inBody};
            // Bodies are searched as their readers read them, not as their markup is written.
            row("a link's address") << "zzqq" << QStringList{};
            row("a tag's name") << "<b>" << QStringList{};
            // Query syntax in a word is only characters to find; it neither widens the search
            // nor makes it fail.
            row("an OR between two words") << "靐齉魕 OR 平常的标题" << QStringList{};
            row("quotes around the word") << "\"靐齉魕\"" << QStringList{inBody};
            row("an unpaired quote") << "\"靐齉魕" << QStringList{inBody};
            row("a prefix star") << "靐齉*" << QStringList{};
            row("a column filter") << "title:靐齉魕" << QStringList{};
        }
    }
    void findsWords()
    {
        QFETCH(QString, kind);
        QFETCH(QString, word);
        QFETCH(QStringList, found);
        const ResponseModel reply = search(ApiSession(*m_server), kind, word);
        QVERIFY2(reply.ok(), qPrintable(reply.msg));
        QCOMPARE(titles(reply), found);
    }

    // Forty articles, every second one with the word in its title: each comes once over the
    // pages, titles first, and a page after the last is empty. A first page asked for with a
    // cursor (the client sends the last one on a refresh) is the first page all the same.
    void pagesWithoutRepeats_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("indexed word") << "鸑鷟鸑";
        QTest::newRow("one character") << "鸑";
    }
    void pagesWithoutRepeats()
    {
        QFETCH(QString, word);
        static bool made = false;
        if (!made) {
            made = true;
            for (int i = 0; i < 40; ++i)
                article(i % 2 ? QString("第%1篇鸑鷟鸑").arg(i) : QString("第%1篇").arg(i),
                        i % 2 ? "<p>无关</p>" : "<p>正文有鸑鷟鸑</p>");
        }
        const ApiSession guest(*m_server);
        QStringList all;
        ResponseModel firstPage;
        for (int page = 1; page <= 4; ++page) {
            const ResponseModel reply = search(guest, "articles", word, page);
            QVERIFY2(reply.ok(), qPrintable(reply.msg));
            QCOMPARE(titles(reply).size(), page < 3 ? 15 : page == 3 ? 10 : 0);
            all += titles(reply);
            if (page == 1)
                firstPage = reply;
        }
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 40);
        for (int i = 0; i < 40; ++i)
            QCOMPARE(all.at(i).contains("鸑鷟鸑"), i < 20);
        const QString cursor = firstPage.data.toObject()["last_ix"].toString();
        QVERIFY(!cursor.isEmpty());
        QCOMPARE(titles(search(guest, "articles", word, 1, cursor)), titles(firstPage));
    }

    // The index follows each insert, edit and delete of the table it reads.
    void followsEveryChange()
    {
        const ApiSession guest(*m_server);
        const qint64 id = article("鹔鹴鹔在标题", "<p>鸘鷞鸘在正文</p>");
        QCOMPARE(titles(search(guest, "articles", "鸘鷞鸘")), QStringList{"鹔鹴鹔在标题"});
        m_server->db().sql().exec("UPDATE contents SET title = '改过的标题' WHERE id = ?1", {id});
        QCOMPARE(titles(search(guest, "articles", "鹔鹴鹔")), QStringList{});
        QCOMPARE(titles(search(guest, "articles", "鸘鷞鸘")), QStringList{"改过的标题"});
        // A body written without its text is no longer found by its old words, and by its new
        // ones once its text is made (as every start makes it).
        m_server->db().sql().exec("UPDATE contents SET body = '<p>鵕鷚鵕换了正文</p>' WHERE id = ?1", {id});
        QCOMPARE(titles(search(guest, "articles", "鸘鷞鸘")), QStringList{});
        SearchIndex::fillMissing(m_server->db());
        QCOMPARE(titles(search(guest, "articles", "鵕鷚鵕")), QStringList{"改过的标题"});
        m_server->db().sql().exec("DELETE FROM contents WHERE id = ?1", {id});
        QCOMPARE(titles(search(guest, "articles", "鵕鷚鵕")), QStringList{});
        QCOMPARE(titles(search(guest, "articles", "改过的标题")), QStringList{});
    }

    // A members-only post is found by its title by everyone, but by its body only by the
    // members of its author's club and its author; nobody else gets its excerpt.
    void membersOnlyBodiesStayWithMembers()
    {
        const ApiSession owner = ApiSession::clubOwner(*m_server, "search_owner", 30);
        const ApiSession member = ApiSession::registered(*m_server, "search_member");
        QVERIFY(member.pay(12));
        QVERIFY(member.call("/api/postclub/join_club",
                            QJsonObject{{"post_aff", owner.userId() + 10000}, {"type", "month"}, {"post_id", 0}})
                    .ok());
        const ApiSession stranger = ApiSession::registered(*m_server, "search_stranger");
        const ApiSession guest(*m_server);
        post(owner, "鶌鶌只给成员", "秘密正文鷫鷞鷫，还有鷭字", true);
        const QList<QPair<QString, const ApiSession *>> viewers = {
            {"author", &owner}, {"member", &member}, {"stranger", &stranger}, {"guest", &guest}};
        for (const auto &[who, viewer] : viewers) {
            const bool opens = who == "author" || who == "member";
            for (const QString word : {"鷫鷞鷫", "鷭"}) {
                const QStringList expected = opens ? QStringList{"鶌鶌只给成员"} : QStringList{};
                QVERIFY2(titles(search(*viewer, "posts", word)) == expected, qPrintable(who + " " + word));
            }
            for (const QString word : {"鶌鶌只给", "鶌"}) {
                const ResponseModel reply = search(*viewer, "posts", word);
                QCOMPARE(titles(reply), QStringList{"鶌鶌只给成员"});
                const QString excerpt = reply.data.toObject()["list"][0]["content_word"].toString();
                QVERIFY2(excerpt.contains("鷫鷞鷫") == opens, qPrintable(who + ": " + excerpt));
            }
        }
    }

    // The ranking holds the words searched, counted once per search that found something.
    void popularSearchesAreWhatPeopleSearch()
    {
        const ApiSession guest(*m_server);
        const auto ranked = [&](const QString &word) -> qint64 {
            const ResponseModel options = guest.call("/api/contents/search_options", QJsonObject{{"limit", 50}});
            for (const QJsonValue &entry : options.data.toObject()["toplist"].toArray())
                if (entry["name"].toString() == word)
                    return entry["value"].toInteger();
            return 0;
        };
        const qint64 before = ranked("鸑鷟鸑");
        for (int i = 0; i < 3; ++i)
            QVERIFY(search(guest, "articles", "鸑鷟鸑").ok());
        // A later page of the same search, and a word that finds nothing, count nothing.
        QVERIFY(search(guest, "articles", "鸑鷟鸑", 2).ok());
        QVERIFY(search(guest, "articles", "没有这个词鼆鼆").ok());
        QCOMPARE(ranked("鸑鷟鸑"), before + 3);
        QCOMPARE(ranked("没有这个词鼆鼆"), 0);
        // Ranked by count: the most searched word leads the demo's counts.
        m_server->db().sql().exec("UPDATE search_words SET searches = 1000000 WHERE word = '鸑鷟鸑'");
        const ResponseModel options = guest.call("/api/contents/search_options", QJsonObject{{"limit", 20}});
        QCOMPARE(options.data.toObject()["toplist"].toArray().first()["name"].toString(), QString("鸑鷟鸑"));
    }

    // A database from before search: its index is built, its articles' and posts' texts made,
    // and it finds what a database that always had them finds.
    void buildsTheIndexOfAnOlderDatabase()
    {
        const auto found = [&](const QString &kind, const QString &word) {
            return titles(search(ApiSession(*m_server), kind, word));
        };
        const QStringList words = {"指南", "靐齉魕", "鼺"};
        QMap<QString, QStringList> before;
        for (const QString kind : {"articles", "posts"})
            for (const QString &word : words)
                before[kind + word] = found(kind, word);
        QVERIFY(!before["articles指南"].isEmpty());
        QVERIFY(!before["posts指南"].isEmpty());
        const QString dbPath = m_server->config().effectiveDbPath();
        m_client->stopServer();
        {
            SqliteDb old;
            QVERIFY(old.open(dbPath));
            for (const char *statement :
                 {"DROP TRIGGER contents_search_insert", "DROP TRIGGER contents_search_delete",
                  "DROP TRIGGER contents_search_update", "DROP TRIGGER contents_body_changed",
                  "DROP TRIGGER posts_search_insert", "DROP TRIGGER posts_search_delete", "DROP TRIGGER posts_search_update",
                  "DROP TRIGGER posts_body_changed", "DROP INDEX contents_published", "DROP INDEX posts_visible",
                  "DROP TABLE contents_search", "DROP TABLE posts_search",
                  "DROP TABLE search_words", "ALTER TABLE contents DROP COLUMN body_text",
                  "ALTER TABLE posts DROP COLUMN body_text", "PRAGMA user_version = 13"})
                QVERIFY2(old.exec(statement), statement);
            QVERIFY(old.exec("INSERT INTO contents (title, body, author_id, category_id, status, created_at) "
                             "VALUES ('旧库的文章', '<p>旧正文鶒鶒鶒</p>', 1, 2, 2, '2026-01-01 08:00:00')"));
        }
        m_server = &m_client->startServer();
        for (const QString kind : {"articles", "posts"})
            for (const QString &word : words)
                QCOMPARE(found(kind, word), before[kind + word]);
        QCOMPARE(found("articles", "鶒鶒鶒"), QStringList{"旧库的文章"});
        QCOMPARE(found("articles", "鶒"), QStringList{"旧库的文章"});
    }
};

QTEST_GUILESS_MAIN(TestServerSearch)
#include "tst_server_search.moc"
