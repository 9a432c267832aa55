/*
 * Holds the whole database schema as an ordered list of SQL scripts, which ServerDb::open() hands
 * to the database to bring it up to date. Later entries build on earlier ones: they add columns to
 * tables made before, convert rows already there, or hang triggers on them. Much of the behaviour
 * other code relies on lives in those triggers: they move the counters in data_versions that
 * ServerDb::kept() compares before it reuses an answer, and they keep the search indexes in step
 * with their tables. searchIndex() writes the same search script for two tables that differ only
 * in the name of the body column.
 */
#include "db/server_db.h"

namespace {
// The body text of table, its trigram index of title and text ("<table>_search"), the triggers
// that keep both in step with the table, and the index built for the rows already there. A
// body written without its text loses the text, made again from the new body at the next start.
QString searchIndex(const QString &table, const QString &body)
{
    // The index keeps no copy of the text (content='%1'), so an old entry can only be removed by
    // giving FTS5 the exact old values in a 'delete' command; other values would leave wrong
    // matches behind. Updates that touch neither title nor body_text, such as a like count, skip
    // the index. The last trigger clears body_text when the body is written and body_text stays
    // the same, even if the writer supplied an equal text; IS also compares NULLs. That inner
    // update fires the search trigger, so the old words leave the index. 'rebuild' then indexes
    // the rows already there.
    return QStringLiteral(R"SQL(
ALTER TABLE %1 ADD COLUMN body_text TEXT;
CREATE VIRTUAL TABLE %1_search USING fts5(title, body_text, content='%1', content_rowid='id', tokenize='trigram');
CREATE TRIGGER %1_search_insert AFTER INSERT ON %1 BEGIN
    INSERT INTO %1_search (rowid, title, body_text) VALUES (NEW.id, NEW.title, NEW.body_text);
END;
CREATE TRIGGER %1_search_delete AFTER DELETE ON %1 BEGIN
    INSERT INTO %1_search (%1_search, rowid, title, body_text) VALUES ('delete', OLD.id, OLD.title, OLD.body_text);
END;
CREATE TRIGGER %1_search_update AFTER UPDATE OF title, body_text ON %1 BEGIN
    INSERT INTO %1_search (%1_search, rowid, title, body_text) VALUES ('delete', OLD.id, OLD.title, OLD.body_text);
    INSERT INTO %1_search (rowid, title, body_text) VALUES (NEW.id, NEW.title, NEW.body_text);
END;
CREATE TRIGGER %1_body_changed AFTER UPDATE OF %2 ON %1 WHEN NEW.body_text IS OLD.body_text BEGIN
    UPDATE %1 SET body_text = NULL WHERE id = NEW.id;
END;
INSERT INTO %1_search (%1_search) VALUES ('rebuild');
)SQL")
        .arg(table, body);
}
} // namespace

// An entry's place in the list is its version, so new ones go at the end. A new name for
// ServerDb::kept() needs its row in data_versions and triggers on every table its answers read:
// without the row nothing is kept, without a trigger a stale answer stays. In entry 1 the partial
// indexes allow one guest per oauth_id, while named accounts may share one. Entry 6 takes the 11th
// character as the clip's digit: 'video/clip3.mp4' of episode 7 becomes 'video/clip3-e7.mp4'. In
// entry 7 a balance of 100 with 30 bought gives gift_money 70, and never less than 0.
const QList<QString> &ServerDb::migrations()
{
    // Each entry moves the schema one version up; never edit one that has shipped, add another.
    static const QList<QString> list = {
        // 1: site settings, users with their sessions, line reports.
        QStringLiteral(R"SQL(
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uuid TEXT NOT NULL UNIQUE,
    oauth_id TEXT,
    oauth_type TEXT NOT NULL DEFAULT '',
    username TEXT NOT NULL DEFAULT '',
    password_hash TEXT NOT NULL DEFAULT '',
    nickname TEXT NOT NULL DEFAULT '',
    thumb TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    money INTEGER NOT NULL DEFAULT 0,
    vip_level INTEGER NOT NULL DEFAULT 0,
    expired_at TEXT NOT NULL DEFAULT '',
    invited_by TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL
);
CREATE UNIQUE INDEX users_guest ON users (oauth_id) WHERE username = '';
CREATE UNIQUE INDEX users_account ON users (username) WHERE username <> '';
CREATE TABLE sessions (
    token TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL
);
CREATE TABLE line_reports (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    url TEXT NOT NULL,
    code INTEGER NOT NULL,
    oauth_id TEXT NOT NULL DEFAULT '',
    reported_at INTEGER NOT NULL
);
)SQL"),
        // 2: the whole content platform: accounts' balances and clubs, contents and series,
        // comments, community, shop, payouts, messages and the site's lists.
        QStringLiteral(R"SQL(
ALTER TABLE users ADD COLUMN intro TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN thumb_bg TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN vip_bg TEXT NOT NULL DEFAULT '';
ALTER TABLE users ADD COLUMN auth_status INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN is_official INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN income_money INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN income_royalties INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN income_total INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN post_club_month INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN post_club_quarter INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN post_club_year INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN post_club_total INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN unread_reply INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN email_subscribed INTEGER NOT NULL DEFAULT 0;
ALTER TABLE users ADD COLUMN skits_discount INTEGER NOT NULL DEFAULT 0;
CREATE TABLE categories (
    id INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL DEFAULT 'normal',
    show_first INTEGER NOT NULL DEFAULT 0, sort INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE contents (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    type TEXT NOT NULL DEFAULT 'post' CHECK (type IN ('post', 'skits', 'big_went')),
    title TEXT NOT NULL, body TEXT NOT NULL DEFAULT '', cover TEXT NOT NULL DEFAULT '',
    plot_desc TEXT NOT NULL DEFAULT '',
    author_id INTEGER NOT NULL REFERENCES users (id),
    category_id INTEGER REFERENCES categories (id),
    status INTEGER NOT NULL DEFAULT 2, denied_reason TEXT NOT NULL DEFAULT '',
    income INTEGER NOT NULL DEFAULT 0, hot INTEGER NOT NULL DEFAULT 0, redirect TEXT NOT NULL DEFAULT '',
    view_num INTEGER NOT NULL DEFAULT 0, like_num INTEGER NOT NULL DEFAULT 0,
    comment_num INTEGER NOT NULL DEFAULT 0, favorite_num INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL
);
CREATE INDEX contents_category ON contents (category_id, status, id);
CREATE INDEX contents_author ON contents (author_id, status);
CREATE INDEX contents_day ON contents (substr(created_at, 1, 10));
CREATE TABLE tags (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, hot INTEGER NOT NULL DEFAULT 0);
CREATE TABLE content_tags (
    content_id INTEGER NOT NULL REFERENCES contents (id) ON DELETE CASCADE,
    tag_id INTEGER NOT NULL REFERENCES tags (id),
    PRIMARY KEY (content_id, tag_id)
);
CREATE INDEX content_tags_tag ON content_tags (tag_id);
CREATE TABLE plot_items (
    plot_id INTEGER NOT NULL REFERENCES contents (id) ON DELETE CASCADE,
    content_id INTEGER NOT NULL REFERENCES contents (id) ON DELETE CASCADE,
    PRIMARY KEY (plot_id, content_id)
);
CREATE TABLE series (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    content_id INTEGER NOT NULL UNIQUE REFERENCES contents (id) ON DELETE CASCADE,
    title TEXT NOT NULL, descr TEXT NOT NULL DEFAULT '', update_text TEXT NOT NULL DEFAULT '',
    is_open INTEGER NOT NULL DEFAULT 1, coins INTEGER NOT NULL DEFAULT 0 CHECK (coins >= 0)
);
CREATE TABLE episodes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    series_id INTEGER NOT NULL REFERENCES series (id) ON DELETE CASCADE,
    position INTEGER NOT NULL, thumb TEXT NOT NULL DEFAULT '', video TEXT NOT NULL DEFAULT '',
    coins INTEGER NOT NULL DEFAULT 0 CHECK (coins >= 0), is_pre INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX episodes_series ON episodes (series_id, position);
CREATE TABLE series_purchases (
    user_id INTEGER NOT NULL REFERENCES users (id), series_id INTEGER NOT NULL REFERENCES series (id),
    PRIMARY KEY (user_id, series_id)
);
CREATE TABLE episode_purchases (
    user_id INTEGER NOT NULL REFERENCES users (id), episode_id INTEGER NOT NULL REFERENCES episodes (id),
    PRIMARY KEY (user_id, episode_id)
);
CREATE TABLE adverts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    place TEXT NOT NULL, title TEXT NOT NULL DEFAULT '', content TEXT NOT NULL DEFAULT '',
    img TEXT NOT NULL DEFAULT '', url_str TEXT NOT NULL DEFAULT '', redirect_type INTEGER NOT NULL DEFAULT 0,
    type INTEGER NOT NULL DEFAULT 0, width INTEGER NOT NULL DEFAULT 100, height INTEGER NOT NULL DEFAULT 100,
    clicks INTEGER NOT NULL DEFAULT 0, sort INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX adverts_place ON adverts (place, sort);
CREATE TABLE content_comments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    content_id INTEGER NOT NULL REFERENCES contents (id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users (id),
    parent_id INTEGER NOT NULL DEFAULT 0, reply_to_id INTEGER NOT NULL DEFAULT 0,
    text TEXT NOT NULL, like_num INTEGER NOT NULL DEFAULT 0, is_top INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL
);
CREATE INDEX content_comments_content ON content_comments (content_id, parent_id, id);
CREATE INDEX content_comments_user ON content_comments (user_id);
CREATE TABLE content_comment_likes (
    user_id INTEGER NOT NULL, comment_id INTEGER NOT NULL REFERENCES content_comments (id) ON DELETE CASCADE,
    PRIMARY KEY (user_id, comment_id)
);
CREATE TABLE content_likes (
    user_id INTEGER NOT NULL, content_id INTEGER NOT NULL REFERENCES contents (id) ON DELETE CASCADE,
    PRIMARY KEY (user_id, content_id)
);
CREATE TABLE content_favorites (
    user_id INTEGER NOT NULL, content_id INTEGER NOT NULL REFERENCES contents (id) ON DELETE CASCADE,
    created_at TEXT NOT NULL, PRIMARY KEY (user_id, content_id)
);
CREATE TABLE boards (
    id INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL DEFAULT 'normal',
    current INTEGER NOT NULL DEFAULT 0, sort INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE topics (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    board_id INTEGER NOT NULL REFERENCES boards (id),
    name TEXT NOT NULL, intro TEXT NOT NULL DEFAULT '', thumb TEXT NOT NULL DEFAULT '',
    view_num INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE posts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES users (id),
    topic_id INTEGER NOT NULL REFERENCES topics (id),
    title TEXT NOT NULL, content TEXT NOT NULL DEFAULT '',
    is_best INTEGER NOT NULL DEFAULT 0, is_subscribe INTEGER NOT NULL DEFAULT 0,
    status INTEGER NOT NULL DEFAULT 0, refuse_reason TEXT NOT NULL DEFAULT '',
    view_num INTEGER NOT NULL DEFAULT 0, like_num INTEGER NOT NULL DEFAULT 0,
    comment_num INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL
);
CREATE INDEX posts_topic ON posts (topic_id, status, id);
CREATE INDEX posts_user ON posts (user_id, status, id);
CREATE TABLE post_medias (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    post_id INTEGER NOT NULL REFERENCES posts (id) ON DELETE CASCADE,
    type INTEGER NOT NULL DEFAULT 1, media_url TEXT NOT NULL DEFAULT '', cover TEXT NOT NULL DEFAULT '',
    thumb_width INTEGER NOT NULL DEFAULT 100, thumb_height INTEGER NOT NULL DEFAULT 100
);
CREATE INDEX post_medias_post ON post_medias (post_id, id);
CREATE TABLE post_comments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    post_id INTEGER NOT NULL REFERENCES posts (id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users (id),
    parent_id INTEGER NOT NULL DEFAULT 0, reply_to_id INTEGER NOT NULL DEFAULT 0,
    comment TEXT NOT NULL, medias TEXT NOT NULL DEFAULT '[]',
    like_num INTEGER NOT NULL DEFAULT 0, is_top INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL
);
CREATE INDEX post_comments_post ON post_comments (post_id, parent_id, id);
CREATE INDEX post_comments_user ON post_comments (user_id);
CREATE TABLE post_comment_likes (
    user_id INTEGER NOT NULL, comment_id INTEGER NOT NULL REFERENCES post_comments (id) ON DELETE CASCADE,
    PRIMARY KEY (user_id, comment_id)
);
CREATE TABLE post_likes (
    user_id INTEGER NOT NULL, post_id INTEGER NOT NULL REFERENCES posts (id) ON DELETE CASCADE,
    PRIMARY KEY (user_id, post_id)
);
CREATE TABLE post_favorites (
    user_id INTEGER NOT NULL, post_id INTEGER NOT NULL REFERENCES posts (id) ON DELETE CASCADE,
    created_at TEXT NOT NULL, PRIMARY KEY (user_id, post_id)
);
CREATE TABLE club_members (
    user_id INTEGER NOT NULL REFERENCES users (id), owner_id INTEGER NOT NULL REFERENCES users (id),
    period TEXT NOT NULL, expires_at TEXT NOT NULL, PRIMARY KEY (user_id, owner_id)
);
CREATE TABLE follows (
    follower_id INTEGER NOT NULL REFERENCES users (id), followee_id INTEGER NOT NULL REFERENCES users (id),
    created_at TEXT NOT NULL, PRIMARY KEY (follower_id, followee_id)
);
CREATE INDEX follows_followee ON follows (followee_id);
CREATE TABLE scores (
    user_id INTEGER NOT NULL REFERENCES users (id), target_id INTEGER NOT NULL REFERENCES users (id),
    score REAL NOT NULL CHECK (score >= 0 AND score <= 5), PRIMARY KEY (user_id, target_id)
);
CREATE TABLE products (
    id INTEGER PRIMARY KEY, type INTEGER NOT NULL, pname TEXT NOT NULL,
    price_cents INTEGER NOT NULL, promo_price_cents INTEGER NOT NULL, give_tip TEXT NOT NULL DEFAULT '',
    coins INTEGER NOT NULL DEFAULT 0, vip_days INTEGER NOT NULL DEFAULT 0, vip_level INTEGER NOT NULL DEFAULT 0,
    coin_price INTEGER NOT NULL DEFAULT 0, pay_ways TEXT NOT NULL DEFAULT '[]', rights TEXT NOT NULL DEFAULT '[]',
    sort INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE orders (
    id INTEGER PRIMARY KEY AUTOINCREMENT, order_no TEXT NOT NULL UNIQUE,
    user_id INTEGER NOT NULL REFERENCES users (id), product_id INTEGER NOT NULL REFERENCES products (id),
    descp TEXT NOT NULL, amount TEXT NOT NULL, pay_way TEXT NOT NULL,
    status INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL
);
CREATE INDEX orders_user ON orders (user_id, id);
CREATE TABLE coin_log (
    id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users (id),
    type INTEGER NOT NULL, coin INTEGER NOT NULL, source_str TEXT NOT NULL, descr TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL
);
CREATE INDEX coin_log_user ON coin_log (user_id, id);
CREATE TABLE income_log (
    id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users (id),
    source TEXT NOT NULL CHECK (source IN ('post', 'royalty')),
    type INTEGER NOT NULL DEFAULT 1, coin INTEGER NOT NULL,
    from_user_id INTEGER, descr TEXT NOT NULL DEFAULT '', title TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 2, tag_list TEXT NOT NULL DEFAULT '[]', created_at TEXT NOT NULL
);
CREATE INDEX income_log_user ON income_log (user_id, source, id);
CREATE TABLE bankcards (
    id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users (id),
    type INTEGER NOT NULL, bank TEXT NOT NULL, card TEXT NOT NULL, card_type TEXT NOT NULL,
    name TEXT NOT NULL, is_default INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL
);
CREATE INDEX bankcards_user ON bankcards (user_id);
CREATE TABLE withdrawals (
    id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users (id),
    card_id INTEGER NOT NULL, bank TEXT NOT NULL, card TEXT NOT NULL,
    amount INTEGER NOT NULL CHECK (amount > 0), withdraw_from INTEGER NOT NULL,
    status INTEGER NOT NULL DEFAULT 1, created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE INDEX withdrawals_user ON withdrawals (user_id, id);
CREATE TABLE chat_messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL REFERENCES users (id),
    status INTEGER NOT NULL, message_type INTEGER NOT NULL DEFAULT 1, help_type INTEGER NOT NULL DEFAULT 0,
    message TEXT NOT NULL, is_read INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL
);
CREATE INDEX chat_messages_user ON chat_messages (user_id, id);
CREATE TABLE help_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT, group_type INTEGER NOT NULL, group_name TEXT NOT NULL,
    question TEXT NOT NULL, answer TEXT NOT NULL, views INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL
);
CREATE TABLE contact_groups (
    id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, decs TEXT NOT NULL, channels TEXT NOT NULL DEFAULT '[]'
);
CREATE TABLE app_categories (id INTEGER PRIMARY KEY, name TEXT NOT NULL, sort INTEGER NOT NULL DEFAULT 0);
CREATE TABLE apps (
    id INTEGER PRIMARY KEY AUTOINCREMENT, category_id INTEGER NOT NULL REFERENCES app_categories (id),
    name TEXT NOT NULL, intro TEXT NOT NULL DEFAULT '', img TEXT NOT NULL DEFAULT '', url TEXT NOT NULL,
    clicked INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX apps_category ON apps (category_id, id);
CREATE TABLE rank_lists (
    id INTEGER PRIMARY KEY, name TEXT NOT NULL, current INTEGER NOT NULL DEFAULT 0, params TEXT NOT NULL
);
CREATE TABLE redeem_codes (
    code TEXT PRIMARY KEY, coins INTEGER NOT NULL DEFAULT 0, vip_days INTEGER NOT NULL DEFAULT 0,
    uses_left INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE redeem_uses (
    code TEXT NOT NULL REFERENCES redeem_codes (code), user_id INTEGER NOT NULL REFERENCES users (id),
    PRIMARY KEY (code, user_id)
);
CREATE TABLE email_codes (
    email TEXT PRIMARY KEY, code_hash TEXT NOT NULL, expires_at INTEGER NOT NULL, sent_at INTEGER NOT NULL,
    tries INTEGER NOT NULL DEFAULT 0
);
)SQL"),
        // 3: sessions are kept under the hash of their token; drop those stored in clear.
        QStringLiteral("DELETE FROM sessions;"),
        // 4: the demo payment page finds an order by a random token, never by its number.
        QStringLiteral("ALTER TABLE orders ADD COLUMN pay_token TEXT;\n"
                       "CREATE UNIQUE INDEX orders_pay_token ON orders (pay_token) WHERE pay_token IS NOT NULL;"),
        // 5: change counters of the tables behind answers that are kept between requests (the
        // configuration), moved by triggers so that every connection sees every change.
        QStringLiteral(R"SQL(
CREATE TABLE data_versions (name TEXT PRIMARY KEY, version INTEGER NOT NULL DEFAULT 0);
INSERT INTO data_versions (name) VALUES ('config');
CREATE TRIGGER settings_insert_config AFTER INSERT ON settings BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER settings_update_config AFTER UPDATE ON settings BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER settings_delete_config AFTER DELETE ON settings BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER help_items_insert_config AFTER INSERT ON help_items BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER help_items_update_config AFTER UPDATE ON help_items BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER help_items_delete_config AFTER DELETE ON help_items BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER adverts_insert_config AFTER INSERT ON adverts BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER adverts_update_config AFTER UPDATE ON adverts BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER adverts_delete_config AFTER DELETE ON adverts BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER boards_insert_config AFTER INSERT ON boards BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER boards_update_config AFTER UPDATE ON boards BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER boards_delete_config AFTER DELETE ON boards BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER rank_lists_insert_config AFTER INSERT ON rank_lists BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER rank_lists_update_config AFTER UPDATE ON rank_lists BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
CREATE TRIGGER rank_lists_delete_config AFTER DELETE ON rank_lists BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'config'; END;
)SQL"),
        // 6: what the media front looks up to find paid files. The demo clips were shared by free
        // and paid media; each gets an address of its own, so a paid one can be guarded without
        // locking the free ones.
        QStringLiteral(R"SQL(
CREATE INDEX episodes_video ON episodes (video);
CREATE INDEX post_medias_url ON post_medias (media_url);
CREATE INDEX post_medias_cover ON post_medias (cover);
UPDATE episodes SET video = 'video/clip' || substr(video, 11, 1) || '-e' || id || '.mp4'
    WHERE video GLOB 'video/clip[1-4].mp4';
UPDATE post_medias SET media_url = 'video/clip' || substr(media_url, 11, 1) || '-m' || id || '.mp4'
    WHERE media_url GLOB 'video/clip[1-4].mp4';
)SQL"),
        // 7: coins given rather than paid for. Balances from before count as given, except what
        // the coin log shows was bought.
        QStringLiteral(R"SQL(
ALTER TABLE users ADD COLUMN gift_money INTEGER NOT NULL DEFAULT 0 CHECK (gift_money >= 0 AND gift_money <= money);
ALTER TABLE coin_log ADD COLUMN gift_coin INTEGER NOT NULL DEFAULT 0;
UPDATE users SET gift_money = max(0, money - COALESCE((SELECT SUM(c.coin) FROM coin_log c
    WHERE c.user_id = users.id AND c.type = 1 AND c.source_str = '充值'), 0));
)SQL"),
        // 8: envelope signatures already used.
        QStringLiteral("CREATE TABLE used_signatures (sign TEXT PRIMARY KEY, sent_at INTEGER NOT NULL) WITHOUT ROWID;\n"
                       "CREATE INDEX used_signatures_sent ON used_signatures (sent_at);"),
        // 9: failed logins per account and per address.
        QStringLiteral(R"SQL(
CREATE TABLE login_failures (
    scope TEXT PRIMARY KEY, failures INTEGER NOT NULL, last_at INTEGER NOT NULL, locked_until INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX login_failures_last ON login_failures (last_at);
)SQL"),
        // 10: change counter of what a feed's first page is made of. A view alone moves no
        // counter (every detail view counts one); those pages are kept only seconds for that.
        QStringLiteral(R"SQL(
INSERT INTO data_versions (name) VALUES ('contents');
CREATE TRIGGER contents_insert_feed AFTER INSERT ON contents BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER contents_update_feed AFTER UPDATE ON contents WHEN NEW.view_num = OLD.view_num BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER contents_delete_feed AFTER DELETE ON contents BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER categories_insert_feed AFTER INSERT ON categories BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER categories_update_feed AFTER UPDATE ON categories BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER categories_delete_feed AFTER DELETE ON categories BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER users_nickname_feed AFTER UPDATE OF nickname ON users BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER adverts_insert_feed AFTER INSERT ON adverts BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER adverts_update_feed AFTER UPDATE ON adverts BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
CREATE TRIGGER adverts_delete_feed AFTER DELETE ON adverts BEGIN UPDATE data_versions SET version = version + 1 WHERE name = 'contents'; END;
)SQL"),
        // 11: the demo picture and video addresses the media store draws and serves, filled
        // from the content on the next start (MediaNames).
        QStringLiteral("CREATE TABLE media_names (path TEXT PRIMARY KEY) WITHOUT ROWID;"),
        // 12: answers of money operations by the client's key for one purchase, so a retry
        // after a lost answer gets the answer again instead of paying again.
        QStringLiteral(R"SQL(
CREATE TABLE money_requests (
    user_id INTEGER NOT NULL, operation TEXT NOT NULL, key TEXT NOT NULL, fingerprint TEXT NOT NULL,
    answer TEXT NOT NULL, created_at INTEGER NOT NULL, PRIMARY KEY (user_id, operation, key)
) WITHOUT ROWID;
CREATE INDEX money_requests_created ON money_requests (created_at);
)SQL"),
        // 13: the plain excerpt of every post, made from its body when the body is written; NULL
        // until made (posts from before, demo posts), which the server does when it starts.
        QStringLiteral("ALTER TABLE posts ADD COLUMN content_word TEXT;"),
        // 14: search over the titles and the plain text of the bodies of articles and posts.
        // The text is made of the HTML body when the body is written (SearchIndex); NULL until
        // made, which the server does when it starts. The trigram tokenizer finds a word inside
        // a run of Han characters, which has no spaces to split it. Each index follows its
        // table through triggers, and is built here for the rows already there. Searches are
        // counted by word, never by who searched, for the popular-search ranking.
        searchIndex(QStringLiteral("contents"), QStringLiteral("body"))
            + searchIndex(QStringLiteral("posts"), QStringLiteral("content"))
            + QStringLiteral(R"SQL(
-- What a search reads of each match besides its rank: a row's own columns lie beyond its long body.
CREATE INDEX contents_published ON contents (id, status);
CREATE INDEX posts_visible ON posts (id, status, is_subscribe, user_id);
CREATE TABLE search_words (word TEXT PRIMARY KEY, searches INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX search_words_ranking ON search_words (searches DESC, word);
)SQL"),
    };
    // The list is built on the first call and lives until the program ends, so the reference stays
    // valid for every caller. C++ lets only one thread build it, which matters because each server
    // thread opens a ServerDb of its own and may get here at the same moment as another. It is
    // const and shared by all of them.
    return list;
}
