#pragma once

#include <QStringList>

// Word tables the demo content is assembled from: enough variety that lists look lived-in.
namespace DemoTexts {
const QStringList &nicknames();
const QStringList &titleSubjects();
const QStringList &titleActions();
const QStringList &paragraphs();
const QStringList &headings();
const QStringList &comments();
const QStringList &tagNames();
const QStringList &topicNames();
const QStringList &seriesTitles();
const QStringList &appNames();
const QStringList &pictureWords();
} // namespace DemoTexts
