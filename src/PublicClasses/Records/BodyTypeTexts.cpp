/*
 * Keeps the nine body-type texts in a table ordered by type. A type number is turned into its name
 * and sentence, joined by a line break, or into an empty string when it is out of range.
 */
#include "PublicClasses/Records/BodyTypeTexts.h"

#include <array>

namespace {

// Name, then sentence, as the app has always shown them: type 5's doubled
// "请请" and type 9's "隐性" are the system's own texts.
struct BodyTypeText {
    // Includes its trailing colon, so no separator is added before the line break.
    const char* name;
    const char* sentence;
};

// Entry i belongs to type i + 1; the order must match the type numbers.
constexpr std::array<BodyTypeText, 9> kBodyTypeTexts{{
    {"运动员型:", "你的BMI偏高，体脂率偏低，属于运动员型身材。这种身材非常赞，请继续保持80%营养+20%运动的最佳生活习惯！"},
    {"超重肌肉型:", "你的BMI偏高，体脂率正常，属于超重肌肉型身材。这是很健康的身材，请继续保持80%营养+20%运动的最佳生活习惯！"},
    {"肥胖型:", "你的BMI和体脂率均偏高，属于肥胖型身材，这会增加日后患糖尿病、高血压等代谢性疾病的风险。请减少能量摄入，注意均衡营养，多做跑步、快走等有氧运动。"},
    {"低脂肪型:", "你的BMI正常，体脂率偏低，属于低脂肪型身材。请适当增加能量摄入，每日保持良好的运动习惯。"},
    {"健康均匀型:", "你的BMI和体脂率均处于正常范围内，属于健康均匀型身材。请请继续保持80%营养+20%运动的最佳生活习惯！"},
    {"脂肪过多型:", "你的BMI正常，体脂率偏高，属于脂肪过多型身材。请注意均衡营养，减少高热量、高脂肪的食物摄入；增加有氧运动和肌肉训练（如跑步、俯卧撑等），努力降低体脂率。"},
    {"清瘦型:", "你的BMI和体脂率均偏低，属于清瘦型身材。请适当增加能量摄入和食物多样化，多补充蛋白质，同时坚持每日适量运动。"},
    {"肌肉不足型:", "你的BMI偏低，体脂率正常，属于肌肉不足型身材。请增加能量摄入以及食物多样化，多补充蛋白质，同时加强肌肉力量的锻炼。"},
    {"隐形肥胖型:", "你的BMI偏低，体脂率偏高，属于隐性肥胖型身材。请注意均衡饮食，补充蛋白质，加强肌肉力量的锻炼，努力增加体重并降低体脂率。"},
}};

} // namespace

QString BodyTypeTexts::getDescriptionAccordingBodyType(int bodyType)
{
    // Covers 0, negative numbers and anything above 9.
    if (bodyType < kFirstBodyType || bodyType > kLastBodyType)
        return QString(QLatin1String(""));
    const BodyTypeText& text = kBodyTypeTexts[std::size_t(bodyType - kFirstBodyType)];
    // Example: type 3 reads entry 2 and gives "肥胖型:", a newline, then that entry's sentence.
    return QString::fromUtf8(text.name) + QLatin1Char('\n') + QString::fromUtf8(text.sentence);
}
