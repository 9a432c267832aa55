/*
 * Supplies the fixed Chinese word and sentence tables that demo content is put together from. Each
 * function keeps its own list in a function-local static, built on the first call and returned by
 * const reference from then on. C++ runs that initialisation once even when several threads arrive
 * together, and nothing here writes to a list afterwards. The reference stays valid until static
 * destruction at program exit, so a caller may keep it but has to copy the list to change it. The
 * functions share no state and may be called in any order.
 */
#include "demo/demo_texts.h"

const QStringList &DemoTexts::nicknames()
{
    // QStringLiteral lays out the text at compile time, so building the list allocates room for
    // its entries but not for the characters. Valid indexes run from 0 to 23; a running number has
    // to be wrapped, so that 24 % 24 gives entry 0 again.
    static const QStringList list = {
        QStringLiteral("晨光小筑"), QStringLiteral("山海旅人"), QStringLiteral("北岸的猫"), QStringLiteral("一页书生"),
        QStringLiteral("咖啡不加糖"), QStringLiteral("夜行列车"), QStringLiteral("青柠汽水"), QStringLiteral("拾光者"),
        QStringLiteral("南风知我意"), QStringLiteral("数码老张"), QStringLiteral("影评小馆"), QStringLiteral("城市漫步"),
        QStringLiteral("半糖主义"), QStringLiteral("星河滚烫"), QStringLiteral("木子李"), QStringLiteral("阿尔法同学"),
        QStringLiteral("旧时光"), QStringLiteral("云端漫游"), QStringLiteral("番茄炒蛋"), QStringLiteral("听雨轩"),
        QStringLiteral("游戏猎人"), QStringLiteral("厨房实验室"), QStringLiteral("橘子海"), QStringLiteral("白日梦想家"),
    };
    return list;
}

const QStringList &DemoTexts::titleSubjects()
{
    // Each entry works as the front half of a title, to be followed directly by an entry of
    // titleActions(). The 20 subjects and 12 actions give 240 different titles.
    static const QStringList list = {
        QStringLiteral("城市夜跑"), QStringLiteral("新款笔记本"), QStringLiteral("周末露营"), QStringLiteral("家常红烧肉"),
        QStringLiteral("独立游戏"), QStringLiteral("年度好书"), QStringLiteral("老街咖啡馆"), QStringLiteral("国产动画"),
        QStringLiteral("智能家居"), QStringLiteral("春季穿搭"), QStringLiteral("深夜食堂"), QStringLiteral("摄影入门"),
        QStringLiteral("悬疑短剧"), QStringLiteral("机械键盘"), QStringLiteral("海边小镇"), QStringLiteral("手冲咖啡"),
        QStringLiteral("科幻电影"), QStringLiteral("健身计划"), QStringLiteral("古镇旅行"), QStringLiteral("二手相机"),
    };
    return list;
}

const QStringList &DemoTexts::titleActions()
{
    // These are endings, not whole titles: two of them begin with 的 and read properly only right
    // after a subject, as in 城市夜跑 + 的十个冷知识. The halves join without a separator.
    static const QStringList list = {
        QStringLiteral("的十个冷知识"), QStringLiteral("完全指南"), QStringLiteral("真实体验分享"), QStringLiteral("为什么突然火了"),
        QStringLiteral("避坑清单"), QStringLiteral("一周年回顾"), QStringLiteral("背后的故事"), QStringLiteral("值不值得入手"),
        QStringLiteral("新手也能学会"), QStringLiteral("深度解析"), QStringLiteral("到底好在哪里"), QStringLiteral("的正确打开方式"),
    };
    return list;
}

const QStringList &DemoTexts::paragraphs()
{
    // No paragraph names an entry of titleSubjects(), so a new one should stay as general. The
    // last, which begins with 最后想说的是, reads as a closing and fits best at the end of a text.
    static const QStringList list = {
        QStringLiteral("说起这件事，很多人第一反应是觉得离自己很远。可真正上手之后才发现，门槛远比想象中低，只要愿意花一点时间，每个人都能找到属于自己的节奏。"),
        QStringLiteral("我们花了整整两周时间，把市面上常见的几种做法都试了一遍。结果有些出乎意料：最贵的那一种并不是体验最好的，反而是看起来最朴素的方案最耐用。"),
        QStringLiteral("清晨六点的街道还很安静，路灯刚刚熄灭，早餐铺子已经升起了热气。这座城市最迷人的样子，大概就藏在这些不经意的瞬间里。"),
        QStringLiteral("如果你只打算记住一件事，那就是：先想清楚自己要什么，再去比较参数。很多时候，我们为用不上的功能多付了太多钱。"),
        QStringLiteral("评论区里有读者问到细节，这里统一回答一下：所有数据都是我们自己实测得到的，环境和条件在文末都有说明，欢迎大家复现。"),
        QStringLiteral("故事的结尾并没有想象中那么圆满，但正是这份不完美，让整个过程显得格外真实。也许生活本来就是这样，一边遗憾，一边向前。"),
        QStringLiteral("从技术角度看，这次更新最大的变化在于底层结构的调整。表面上只是界面换了新颜色，实际上响应速度提升了将近一倍。"),
        QStringLiteral("周末的集市人很多，摊主们热情地招呼着来往的客人。我在一个卖旧书的小摊前停了很久，最后带走了一本泛黄的诗集。"),
        QStringLiteral("值得一提的是，官方在最新的公告里也确认了这一点，并表示后续还会继续优化。对于普通用户来说，这无疑是个好消息。"),
        QStringLiteral("最后想说的是，选择没有绝对的对错，适合自己的才是最好的。如果这篇文章对你有一点点帮助，欢迎收藏和分享给身边的朋友。"),
    };
    return list;
}

const QStringList &DemoTexts::headings()
{
    // The first five carry the numbers 一 to 五 and make sense only in this order. The three from
    // index 5 on are unnumbered and can stand anywhere.
    static const QStringList list = {
        QStringLiteral("一、先说结论"), QStringLiteral("二、实际体验"), QStringLiteral("三、细节对比"), QStringLiteral("四、常见问题"),
        QStringLiteral("五、写在最后"), QStringLiteral("背景介绍"), QStringLiteral("准备工作"), QStringLiteral("我的建议"),
    };
    return list;
}

const QStringList &DemoTexts::comments()
{
    static const QStringList list = {
        QStringLiteral("写得太好了，收藏了慢慢看"), QStringLiteral("第二段说到我心坎里了"), QStringLiteral("有没有更详细的教程？"),
        QStringLiteral("同感，我也踩过这个坑"), QStringLiteral("楼主的图是用什么拍的？"), QStringLiteral("每天都来看看有没有更新"),
        QStringLiteral("不太同意，我觉得还有别的办法"), QStringLiteral("哈哈哈，最后那句太真实了"), QStringLiteral("已转发给朋友"),
        QStringLiteral("求下一期！"), QStringLiteral("这个价格确实划算"), QStringLiteral("学到了，感谢分享"),
        QStringLiteral("支持一下，希望多出这类内容"), QStringLiteral("我去过那里，确实很美"), QStringLiteral("有道理，回头试试"),
    };
    return list;
}

const QStringList &DemoTexts::tagNames()
{
    // Every tag is two characters long and occurs once, so picks at different indexes never give
    // the same tag twice.
    static const QStringList list = {
        QStringLiteral("热门"), QStringLiteral("独家"), QStringLiteral("测评"), QStringLiteral("旅行"), QStringLiteral("美食"),
        QStringLiteral("科技"), QStringLiteral("电影"), QStringLiteral("游戏"), QStringLiteral("读书"), QStringLiteral("摄影"),
        QStringLiteral("健身"), QStringLiteral("数码"), QStringLiteral("穿搭"), QStringLiteral("家居"), QStringLiteral("音乐"),
        QStringLiteral("动画"), QStringLiteral("职场"), QStringLiteral("校园"), QStringLiteral("宠物"), QStringLiteral("手工"),
    };
    return list;
}

const QStringList &DemoTexts::topicNames()
{
    static const QStringList list = {
        QStringLiteral("今日分享"), QStringLiteral("摄影交流"), QStringLiteral("美食日记"), QStringLiteral("旅行见闻"),
        QStringLiteral("数码讨论"), QStringLiteral("影视杂谈"), QStringLiteral("游戏开黑"), QStringLiteral("读书角"),
        QStringLiteral("萌宠乐园"), QStringLiteral("健身打卡"), QStringLiteral("编程问答"), QStringLiteral("生活吐槽"),
    };
    return list;
}

const QStringList &DemoTexts::seriesTitles()
{
    // The shortest table here: an index wrapped with % size() is back at the first title after
    // four.
    static const QStringList list = {
        QStringLiteral("迷雾小镇"), QStringLiteral("逆风翻盘"), QStringLiteral("午夜咖啡馆"), QStringLiteral("重启人生"),
    };
    return list;
}

const QStringList &DemoTexts::appNames()
{
    static const QStringList list = {
        QStringLiteral("轻记账"), QStringLiteral("天气晴"), QStringLiteral("番茄时钟"), QStringLiteral("极简笔记"),
        QStringLiteral("随手拍"), QStringLiteral("听书馆"), QStringLiteral("小游戏盒"), QStringLiteral("健身助手"),
        QStringLiteral("云相册"), QStringLiteral("翻译官"), QStringLiteral("地铁通"), QStringLiteral("菜谱大全"),
    };
    return list;
}

const QStringList &DemoTexts::pictureWords()
{
    // Every entry has four characters, so drawn at one font size they take about the same width
    // whichever is picked.
    static const QStringList list = {
        QStringLiteral("精彩推荐"), QStringLiteral("今日热点"), QStringLiteral("城市光影"), QStringLiteral("山川湖海"),
        QStringLiteral("美食时光"), QStringLiteral("科技前沿"), QStringLiteral("独家放送"), QStringLiteral("周末去哪"),
        QStringLiteral("新品上市"), QStringLiteral("会员专享"), QStringLiteral("好剧连连"), QStringLiteral("社区精选"),
    };
    return list;
}
