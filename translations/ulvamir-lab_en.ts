<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ChartExport</name>
    <message>
        <source>Ульвамир — серии опытов</source>
        <translation>Ulvamir — series of experiments</translation>
    </message>
</context>
<context>
    <name>FigureDialog</name>
    <message>
        <source>Рисунок: размер и шрифт</source>
        <translation>Figure: size and font</translation>
    </message>
    <message>
        <source>по ширине страницы A4 (170 × 105 мм)</source>
        <translation>A4 text width (170 × 105 mm)</translation>
    </message>
    <message>
        <source>по ширине страницы A5 (128 × 80 мм)</source>
        <translation>A5 text width (128 × 80 mm)</translation>
    </message>
    <message>
        <source>свой</source>
        <translation>custom</translation>
    </message>
    <message>
        <source>&amp;Размер:</source>
        <translation>&amp;Size:</translation>
    </message>
    <message>
        <source> мм</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>&amp;Ширина:</source>
        <translation>&amp;Width:</translation>
    </message>
    <message>
        <source>&amp;Высота:</source>
        <translation>&amp;Height:</translation>
    </message>
    <message>
        <source>&amp;Шрифт:</source>
        <translation>&amp;Font:</translation>
    </message>
    <message>
        <source>При × 1 подписи 9 пт, ни один текст не меньше 8 пт.</source>
        <translation>At × 1 labels are 9 pt, and no text is smaller than 8 pt.</translation>
    </message>
    <message>
        <source>справа от графика</source>
        <translation>right of the plot</translation>
    </message>
    <message>
        <source>на графике, в правом верхнем углу</source>
        <translation>inside the plot, top right</translation>
    </message>
    <message>
        <source>&amp;Легенда:</source>
        <translation>&amp;Legend:</translation>
    </message>
</context>
<context>
    <name>LabSetup</name>
    <message>
        <source>в %1 нет поля «%2»</source>
        <translation>%1 has no field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>поле «%1» в %2 — не строка</source>
        <translation>field &quot;%1&quot; in %2 is not a string</translation>
    </message>
    <message>
        <source>это не JSON (ошибка у байта %1)</source>
        <translation>this is not JSON (error at byte %1)</translation>
    </message>
    <message>
        <source>это не настройка опыта лаборатории (нет &quot;format&quot;: &quot;%1&quot;)</source>
        <translation>this is not a lab experiment setup (no &quot;format&quot;: &quot;%1&quot;)</translation>
    </message>
    <message>
        <source>версия формата не %1</source>
        <translation>the format version is not %1</translation>
    </message>
    <message>
        <source>файле</source>
        <translation>the file</translation>
    </message>
    <message>
        <source>нет объекта «series»</source>
        <translation>no &quot;series&quot; object</translation>
    </message>
    <message>
        <source>серия неверна: %1</source>
        <translation>the series is not valid: %1</translation>
    </message>
    <message>
        <source>нет списка «plots»</source>
        <translation>no &quot;plots&quot; list</translation>
    </message>
    <message>
        <source>графике %1</source>
        <translation>plot %1</translation>
    </message>
    <message>
        <source>%1 — не объект</source>
        <translation>%1 is not an object</translation>
    </message>
    <message>
        <source>в %1 «%2» — не график вида мера:параметр</source>
        <translation>in %1, &quot;%2&quot; is not a plot of the form measure:parameter</translation>
    </message>
    <message>
        <source>в %1 «group» — не параметр p, h, k или N</source>
        <translation>in %1, &quot;group&quot; is not one of the parameters p, h, k, N</translation>
    </message>
    <message>
        <source>в %1 «%2» — не auto, linear или log</source>
        <translation>in %1, &quot;%2&quot; is not auto, linear or log</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>файл больше %1 байт — это не настройка опыта</source>
        <translation>the file is larger than %1 bytes; it is not an experiment setup</translation>
    </message>
</context>
<context>
    <name>LabWindow</name>
    <message>
        <source>Ульвамир — серии опытов</source>
        <translation>Ulvamir — series of experiments</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Серия не запущена</source>
        <translation>No series started</translation>
    </message>
    <message>
        <source>Серии</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>Теория</source>
        <translation>Theory</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Таблица в CSV…</source>
        <translation>Table as CSV…</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Рисунок графика…</source>
        <translation>Plot as a figure…</translation>
    </message>
    <message>
        <source>Печать графика…</source>
        <translation>Print the plot…</translation>
    </message>
    <message>
        <source>Отчёт в PDF…</source>
        <translation>Report as PDF…</translation>
    </message>
    <message>
        <source>Открыть серию из CSV…</source>
        <translation>Open a series from CSV…</translation>
    </message>
    <message>
        <source>Открыть опыт…</source>
        <translation>Open an experiment…</translation>
    </message>
    <message>
        <source>Сохранить опыт…</source>
        <translation>Save the experiment…</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Серия не запущена: %1</source>
        <translation>The series was not started: %1</translation>
    </message>
    <message>
        <source>Серия идёт: %1, на каждую %2</source>
        <translation>Series running: %1, %2 each</translation>
    </message>
    <message>
        <source>0 из %1</source>
        <translation>0 of %1</translation>
    </message>
    <message>
        <source>Отмена…</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <source>осталось …</source>
        <translation>time left …</translation>
    </message>
    <message>
        <source>осталось ≈ %1</source>
        <translation>≈ %1 left</translation>
    </message>
    <message>
        <source>%1 из %2 · %3</source>
        <translation>%1 of %2 · %3</translation>
    </message>
    <message>
        <source>Серия прервана ошибкой: %1. Готово %2 из %3, они сохранены в таблице.</source>
        <translation>The series stopped on an error: %1. %2 of %3 are done and kept in the table.</translation>
    </message>
    <message numerus="yes">
        <source>%n точек</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n point</numerusform>
            <numerusform>%n points</numerusform>
        </translation>
    </message>
    <message>
        <source>Ошибка: %1 из %2</source>
        <translation>Error: %1 of %2</translation>
    </message>
    <message>
        <source>Серия отменена: готово %1 из %2, они сохранены в таблице.</source>
        <translation>Series cancelled: %1 of %2 are done and kept in the table.</translation>
    </message>
    <message>
        <source>Отменено: %1 из %2</source>
        <translation>Cancelled: %1 of %2</translation>
    </message>
    <message>
        <source>Серия завершена за %1: %2.</source>
        <translation>Series finished in %1: %2.</translation>
    </message>
    <message>
        <source>Готово: %1</source>
        <translation>Done: %1</translation>
    </message>
    <message>
        <source>Опыт из файла %1 не загружен: %2</source>
        <translation>The experiment in %1 was not loaded: %2</translation>
    </message>
    <message>
        <source>идёт серия</source>
        <translation>a series is running</translation>
    </message>
    <message>
        <source>Загружен опыт «%1»</source>
        <translation>Experiment &quot;%1&quot; loaded</translation>
    </message>
    <message>
        <source>Сохранить опыт</source>
        <translation>Save the experiment</translation>
    </message>
    <message>
        <source>Название опыта:</source>
        <translation>Experiment name:</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Experiment</translation>
    </message>
    <message>
        <source>Опыт (*.json)</source>
        <translation>Experiment (*.json)</translation>
    </message>
    <message>
        <source>Опыт сохранён: %1</source>
        <translation>Experiment saved: %1</translation>
    </message>
    <message>
        <source>Открыть опыт</source>
        <translation>Open an experiment</translation>
    </message>
    <message>
        <source>Опыт (*.json);;Все файлы (*)</source>
        <translation>Experiment (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>Опыт не загружен</source>
        <translation>Experiment not loaded</translation>
    </message>
    <message>
        <source>Открыть серию</source>
        <translation>Open a series</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv);;Все файлы (*)</source>
        <translation>CSV table (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Серия не открыта</source>
        <translation>Series not opened</translation>
    </message>
    <message>
        <source>Серия открыта: %1</source>
        <translation>Series opened: %1</translation>
    </message>
    <message>
        <source>Печать графика — предварительный просмотр</source>
        <translation>Print the plot — preview</translation>
    </message>
    <message>
        <source>Сохранить отчёт</source>
        <translation>Save the report</translation>
    </message>
    <message>
        <source>Отчёт PDF (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
    <message>
        <source>Отчёт сохранён: %1</source>
        <translation>Report saved: %1</translation>
    </message>
    <message>
        <source>Сохранить таблицу</source>
        <translation>Save the table</translation>
    </message>
    <message>
        <source>Таблица CSV (*.csv)</source>
        <translation>CSV table (*.csv)</translation>
    </message>
    <message>
        <source>Таблица сохранена: %1</source>
        <translation>Table saved: %1</translation>
    </message>
    <message>
        <source>Сохранить рисунок</source>
        <translation>Save the figure</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png);;Рисунок SVG (*.svg);;Рисунок PDF (*.pdf)</source>
        <translation>PNG figure (*.png);;SVG figure (*.svg);;PDF figure (*.pdf)</translation>
    </message>
    <message>
        <source>График сохранён: %1</source>
        <translation>Plot saved: %1</translation>
    </message>
    <message>
        <source>Файл не записан</source>
        <translation>File not written</translation>
    </message>
    <message>
        <source>%1.

Данные в окне сохранены.</source>
        <translation>%1.

The data in the window are kept.</translation>
    </message>
    <message>
        <source>Показать прогон по шагам (ulvamir-protocols)</source>
        <translation>Show the run step by step (ulvamir-protocols)</translation>
    </message>
</context>
<context>
    <name>LossProblemText</name>
    <message>
        <source>«%1» — не пункт сценария: пишите БЛОК:ПОПЫТКА, например 3:1 (буква A или B впереди — направление)</source>
        <translation>«%1»: not a loss item; write BLOCK:ATTEMPT, for example 3:1 (A or B in front names the direction)</translation>
    </message>
    <message>
        <source>«%1» — блок должен быть целым числом от 0 до %2</source>
        <translation>«%1»: the block must be a whole number 0..%2</translation>
    </message>
    <message>
        <source>«%1» — попытка должна быть целым числом от 1 до %2</source>
        <translation>«%1»: the attempt must be a whole number 1..%2</translation>
    </message>
    <message>
        <source>«%1» — попытки считаются с 1 (1 — первая отправка)</source>
        <translation>«%1»: attempts are counted from 1 (1 is the first sending)</translation>
    </message>
    <message>
        <source>«%1» — блока нет: прогон не отправляет ни одного блока</source>
        <translation>«%1»: no such block; the run sends no block</translation>
    </message>
    <message>
        <source>«%1» — блока нет: в прогоне блоки от 0 до %2</source>
        <translation>«%1»: no such block; the run&apos;s blocks are 0..%2</translation>
    </message>
    <message>
        <source>не удаётся прочитать %1</source>
        <translation>cannot read %1</translation>
    </message>
    <message>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>«%1» — от B к A передаёт только блокирующий протокол: выберите его или уберите пункт</source>
        <translation>«%1»: only the blocking protocol sends from B to A: choose it or drop the item</translation>
    </message>
</context>
<context>
    <name>PlotChoice</name>
    <message>
        <source>Частота переспросов Nres/N</source>
        <translation>Re-request rate Nres/N</translation>
    </message>
    <message>
        <source>Относительная скорость передачи η = N/шаги</source>
        <translation>Throughput η = N/steps</translation>
    </message>
    <message>
        <source>Шагов на прогон</source>
        <translation>Steps per run</translation>
    </message>
    <message>
        <source>Параметр ошибок p</source>
        <translation>Error parameter p</translation>
    </message>
    <message>
        <source>Ёмкость накопителя h</source>
        <translation>Repeater capacity h</translation>
    </message>
    <message>
        <source>Длина поля данных k, символов</source>
        <translation>Data field length k, characters</translation>
    </message>
    <message>
        <source>Блоков N</source>
        <translation>Blocks N</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>авто</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>линейная</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>логарифмическая</source>
        <translation>logarithmic</translation>
    </message>
    <message>
        <source>шаги</source>
        <translation>steps</translation>
    </message>
</context>
<context>
    <name>PlotView</name>
    <message>
        <source>авто</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>протокол</source>
        <translation>protocol</translation>
    </message>
    <message>
        <source>Сохранить рисунок…</source>
        <translation>Save the figure…</translation>
    </message>
    <message>
        <source>Рисунок PNG, SVG или PDF с подписью о параметрах серии</source>
        <translation>A PNG, SVG or PDF figure with a caption giving the series&apos; parameters</translation>
    </message>
    <message>
        <source>&amp;Величина:</source>
        <translation>&amp;Measure:</translation>
    </message>
    <message>
        <source>&amp;от:</source>
        <translation>&amp;against:</translation>
    </message>
    <message>
        <source>&amp;цвет по:</source>
        <translation>&amp;colour by:</translation>
    </message>
    <message>
        <source>шкала &amp;x:</source>
        <translation>&amp;x scale:</translation>
    </message>
    <message>
        <source>шкала &amp;y:</source>
        <translation>&amp;y scale:</translation>
    </message>
    <message>
        <source>%1 в зависимости от %2</source>
        <translation>%1 against %2</translation>
    </message>
</context>
<context>
    <name>PointLecture</name>
    <message>
        <source>Программа %1 не найдена ни рядом с этой программой, ни в PATH; установите её вместе с Ульвамиром.</source>
        <translation>The program %1 was found neither beside this program nor in PATH; install it together with Ulvamir.</translation>
    </message>
    <message>
        <source>Программа %1 не запустилась.</source>
        <translation>The program %1 did not start.</translation>
    </message>
    <message>
        <source>Прогон не открыть по шагам: %1 = %2, а окно %3 показывает %1 от %4 до %5.</source>
        <translation>The run cannot be opened step by step: %1 = %2, and the window %3 shows %1 from %4 to %5.</translation>
    </message>
</context>
<context>
    <name>ProblemText</name>
    <message>
        <source>значение не задано</source>
        <translation>no value given</translation>
    </message>
    <message>
        <source>%1 — не целое число</source>
        <translation>%1 is not a whole number</translation>
    </message>
    <message>
        <source>%1 — вне пределов %2..%3</source>
        <translation>%1 is outside %2..%3</translation>
    </message>
    <message>
        <source>не выбрано ни одного значения</source>
        <translation>no value is chosen</translation>
    </message>
    <message>
        <source>не выбран ни один протокол</source>
        <translation>no protocol is chosen</translation>
    </message>
    <message>
        <source>пустой элемент в списке %1</source>
        <translation>an empty item in the list %1</translation>
    </message>
    <message>
        <source>%1 — не число и не диапазон a:b или a:b:шаг</source>
        <translation>%1 is neither a number nor a range a:b or a:b:step</translation>
    </message>
    <message>
        <source>у диапазона %1 шаг %2, а шаг должен быть положительным</source>
        <translation>the range %1 has step %2, but the step must be positive</translation>
    </message>
    <message>
        <source>у диапазона %1 шаг больше %2</source>
        <translation>the range %1 has a step larger than %2</translation>
    </message>
    <message>
        <source>значение не нужно, а задано %1</source>
        <translation>takes no value, but %1 was given</translation>
    </message>
    <message>
        <source>диапазон %1 кончается ниже своего начала</source>
        <translation>the range %1 ends below its start</translation>
    </message>
    <message>
        <source>список даёт больше %1, а в серии не больше %2</source>
        <translation>the list gives more than %1, but a series takes at most %2</translation>
    </message>
    <message numerus="yes">
        <source>%n значений</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n value</numerusform>
            <numerusform>%n values</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n прогонов</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n run</numerusform>
            <numerusform>%n runs</numerusform>
        </translation>
    </message>
    <message>
        <source>список пуст</source>
        <translation>the list is empty</translation>
    </message>
    <message>
        <source>в серии было бы %1 × %2 = %3, больше допустимых %4</source>
        <translation>the series would have %1 × %2 = %3, more than the %4 allowed</translation>
    </message>
    <message numerus="yes">
        <source>%n точек</source>
        <translation>
            <numerusform>%n point</numerusform>
            <numerusform>%n points</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n прогонов</source>
        <translation>
            <numerusform>%n run</numerusform>
            <numerusform>%n runs</numerusform>
        </translation>
    </message>
    <message>
        <source>задано больше одного раза</source>
        <translation>given more than once</translation>
    </message>
    <message>
        <source>имя файла пусто</source>
        <translation>the file name is empty</translation>
    </message>
    <message>
        <source>неизвестный параметр</source>
        <translation>unknown option</translation>
    </message>
    <message>
        <source>лишний аргумент</source>
        <translation>unexpected argument</translation>
    </message>
    <message>
        <source>%1 — неизвестный протокол</source>
        <translation>%1 is not a known protocol</translation>
    </message>
    <message>
        <source>протокол %1 при k = %2, p = %3 пропускает блок без ошибки с вероятностью %4, меньше %5: прогон не закончится</source>
        <translation>with k = %2 and p = %3, protocol %1 gets a block through without an error with probability %4, below %5: the run would never end</translation>
    </message>
    <message>
        <source>протокол %1 при k = %2, p = %3, h = %4, N = %5 сделал бы около %6 шагов, больше допустимых %7</source>
        <translation>with k = %2, p = %3, h = %4 and N = %5, protocol %1 would take about %6 steps, more than the %7 allowed</translation>
    </message>
    <message>
        <source>неверное значение</source>
        <translation>invalid value</translation>
    </message>
    <message>
        <source>такого файла нет</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>нет права читать его</source>
        <translation>no permission to read it</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>не читается (%1)</source>
        <translation>it cannot be read (%1)</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>в заголовке нет столбца %1 — это не таблица серии (CSV ulvamir-series или лаборатории)</source>
        <translation>the header has no column %1, so this is not a series table (CSV from ulvamir-series or the lab)</translation>
    </message>
    <message>
        <source>столбец %1 в заголовке дважды</source>
        <translation>the column %1 appears twice in the header</translation>
    </message>
    <message>
        <source>в строке %1 %2, а в заголовке %3</source>
        <translation>line %1 has %2, but the header has %3</translation>
    </message>
    <message numerus="yes">
        <source>%n полей</source>
        <translation>
            <numerusform>%n field</numerusform>
            <numerusform>%n fields</numerusform>
        </translation>
    </message>
    <message>
        <source>строка %1, столбец %2: «%3» — не число</source>
        <translation>line %1, column %2: &quot;%3&quot; is not a number</translation>
    </message>
    <message>
        <source>строка %1, столбец %2: %3 меньше 0</source>
        <translation>line %1, column %2: %3 is below 0</translation>
    </message>
    <message>
        <source>строка %1, столбец %2: %3 вне пределов %4..%5</source>
        <translation>line %1, column %2: %3 is outside %4..%5</translation>
    </message>
    <message>
        <source>строка %1: неизвестный протокол «%2»</source>
        <translation>line %1: unknown protocol &quot;%2&quot;</translation>
    </message>
    <message>
        <source>в файле заголовок и ни одной точки</source>
        <translation>the file has a header and no points</translation>
    </message>
    <message>
        <source>Файл %1 не открыт как серия: %2</source>
        <translation>File %1 was not opened as a series: %2</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>операция не разрешена</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>нет такой папки</source>
        <translation>no such folder</translation>
    </message>
    <message>
        <source>часть пути — не папка</source>
        <translation>part of the path is not a folder</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>превышена квота на диске</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>файловая система только для чтения</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>слишком много символических ссылок</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>файл занят</source>
        <translation>file busy</translation>
    </message>
    <message>
        <source>ошибка системы: %1</source>
        <translation>system error: %1</translation>
    </message>
    <message>
        <source>Файл не записан: %1</source>
        <translation>File not written: %1</translation>
    </message>
    <message>
        <source>Файл %1 не записан: %2</source>
        <translation>File %1 not written: %2</translation>
    </message>
</context>
<context>
    <name>Protocol</name>
    <message>
        <source>Блокировка (Ульвамир)</source>
        <translation>Blocking (Ulvamir)</translation>
    </message>
    <message>
        <source>эпизод: &lt;i&gt;h&lt;/i&gt; новых блоков за 2&lt;i&gt;h&lt;/i&gt; + 1 шагов; ошибка в любую сторону останавливает обе</source>
        <translation>an episode carries &lt;i&gt;h&lt;/i&gt; new blocks in 2&lt;i&gt;h&lt;/i&gt; + 1 steps; an error in either direction stops both</translation>
    </message>
    <message>
        <source>Возврат на N</source>
        <translation>Go-back-N</translation>
    </message>
    <message>
        <source>передача идёт без пауз; ошибка стоит &lt;i&gt;h&lt;/i&gt; + 1 шагов: блок с ошибкой и &lt;i&gt;h&lt;/i&gt; посланных за ним блоков повторяются</source>
        <translation>sending never pauses; an error costs &lt;i&gt;h&lt;/i&gt; + 1 steps: the corrupted block and the &lt;i&gt;h&lt;/i&gt; blocks sent after it are repeated</translation>
    </message>
    <message>
        <source>Выборочный повтор</source>
        <translation>Selective repeat</translation>
    </message>
    <message>
        <source>повторяется только искажённый блок; приёмник хранит остальные</source>
        <translation>only the corrupted block is repeated; the receiver keeps the others</translation>
    </message>
    <message>
        <source>Остановка и ожидание</source>
        <translation>Stop-and-wait</translation>
    </message>
    <message>
        <source>каждая передача ждёт ответа &lt;i&gt;h&lt;/i&gt; шагов; при ошибке блок посылается снова</source>
        <translation>each transmission waits &lt;i&gt;h&lt;/i&gt; steps for its answer; after an error the block is sent again</translation>
    </message>
    <message>
        <source>Возврат на N с окном W</source>
        <translation>Go-back-N with window W</translation>
    </message>
    <message>
        <source>&lt;i&gt;B&lt;/i&gt; / ((&lt;i&gt;h&lt;/i&gt; + 1)/(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;) + &lt;i&gt;B&lt;/i&gt; − &lt;i&gt;W&lt;/i&gt;(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;)&lt;sup&gt;&lt;i&gt;W&lt;/i&gt;−1&lt;/sup&gt;), где &lt;i&gt;B&lt;/i&gt; = (1 − (1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;)&lt;sup&gt;&lt;i&gt;W&lt;/i&gt;&lt;/sup&gt;)/&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;, &lt;i&gt;W&lt;/i&gt; ≤ &lt;i&gt;h&lt;/i&gt; + 1</source>
        <translation>&lt;i&gt;B&lt;/i&gt; / ((&lt;i&gt;h&lt;/i&gt; + 1)/(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;) + &lt;i&gt;B&lt;/i&gt; − &lt;i&gt;W&lt;/i&gt;(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;)&lt;sup&gt;&lt;i&gt;W&lt;/i&gt;−1&lt;/sup&gt;), where &lt;i&gt;B&lt;/i&gt; = (1 − (1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;)&lt;sup&gt;&lt;i&gt;W&lt;/i&gt;&lt;/sup&gt;)/&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;, &lt;i&gt;W&lt;/i&gt; ≤ &lt;i&gt;h&lt;/i&gt; + 1</translation>
    </message>
    <message>
        <source>без ответа остаются не больше &lt;i&gt;W&lt;/i&gt; блоков, затем передатчик ждёт; ошибка возвращает к блоку с ошибкой, как в «Возврате на N»; &lt;i&gt;W&lt;/i&gt; = 1 — «Остановка и ожидание», &lt;i&gt;W&lt;/i&gt; ≥ &lt;i&gt;h&lt;/i&gt; + 1 — «Возврат на N»</source>
        <translation>at most &lt;i&gt;W&lt;/i&gt; blocks are left unanswered, then the sender waits; an error goes back to the corrupted block, as in go-back-N; &lt;i&gt;W&lt;/i&gt; = 1 is stop-and-wait, &lt;i&gt;W&lt;/i&gt; ≥ &lt;i&gt;h&lt;/i&gt; + 1 is go-back-N</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1: рисунок сохраняется в файл .png, .svg или .pdf</source>
        <translation>%1: a figure is saved as a .png, .svg or .pdf file</translation>
    </message>
    <message>
        <source>показаны %1 из %2</source>
        <translation>%1 of %2 shown</translation>
    </message>
    <message numerus="yes">
        <source>%n кривых</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n curve</numerusform>
            <numerusform>%n curves</numerusform>
        </translation>
    </message>
    <message>
        <source>точки прорежены: у каждой кривой не больше %1, в каждом столбце ширины — самая низкая и самая высокая</source>
        <translation>points thinned out: at most %1 per curve, keeping the lowest and the highest in each column of the width</translation>
    </message>
    <message numerus="yes">
        <source>%n точек</source>
        <translation>
            <numerusform>%n point</numerusform>
            <numerusform>%n points</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n прогонов</source>
        <translation>
            <numerusform>%n run</numerusform>
            <numerusform>%n runs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n прогонов</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n run</numerusform>
            <numerusform>%n runs</numerusform>
        </translation>
    </message>
    <message>
        <source>Частота переспросов</source>
        <translation>Re-request rate</translation>
    </message>
    <message>
        <source>Относительная скорость передачи</source>
        <translation>Throughput</translation>
    </message>
    <message>
        <source>Число шагов</source>
        <translation>Number of steps</translation>
    </message>
    <message>
        <source>%1 … %2 (%3 значений)</source>
        <translation>%1 … %2 (%3 values)</translation>
    </message>
    <message>
        <source>Ульвамир — отчёт о серии опытов</source>
        <translation>Ulvamir — report on a series of experiments</translation>
    </message>
    <message>
        <source>Опыт</source>
        <translation>Experiment</translation>
    </message>
    <message>
        <source>Протоколы</source>
        <translation>Protocols</translation>
    </message>
    <message>
        <source>Длина поля данных k</source>
        <translation>Data field length k</translation>
    </message>
    <message>
        <source>Блоков N</source>
        <translation>Blocks N</translation>
    </message>
    <message>
        <source>Параметр ошибок p</source>
        <translation>Error parameter p</translation>
    </message>
    <message>
        <source>Ёмкость накопителя h</source>
        <translation>Repeater capacity h</translation>
    </message>
    <message>
        <source>Прогонов на точку</source>
        <translation>Runs per point</translation>
    </message>
    <message>
        <source>Первое зерно</source>
        <translation>First seed</translation>
    </message>
    <message>
        <source>Таблица измерений и теории</source>
        <translation>Measurements and theory</translation>
    </message>
    <message>
        <source>Показаны первые %1 строк из %2; вся таблица — в CSV.</source>
        <translation>The first %1 of %2 rows are shown; the whole table is in the CSV.</translation>
    </message>
    <message>
        <source>⚠ — измерение отличается от теории больше, чем на полуширину 95-процентного доверительного интервала.</source>
        <translation>⚠ marks a measurement that differs from the theory by more than the half-width of its 95% confidence interval.</translation>
    </message>
    <message>
        <source>Рисунок %1. %2</source>
        <translation>Figure %1. %2</translation>
    </message>
    <message>
        <source>Ульвамир %1, отчёт составлен %2.</source>
        <translation>Ulvamir %1, report written %2.</translation>
    </message>
    <message>
        <source>Ульвамир — серии опытов</source>
        <translation>Ulvamir — series of experiments</translation>
    </message>
</context>
<context>
    <name>ResultsModel</name>
    <message>
        <source>Среднее Nres = %1 отличается от теории %2 на %3 — больше, чем 95-процентный интервал ± %4.
Так бывает:
• по случайности: примерно одна точка из 20 лежит вне своего интервала;
• из-за приближения формулы: она ниже точного среднего меньше чем на один эпизод, и это заметно, когда в прогоне мало длинных эпизодов (большое h, малое N) или прогоны почти не различаются;
• из-за младших битов генератора, когда p + 1 — степень двойки.
Подробно — на вкладке «Теория».</source>
        <translation>The mean Nres = %1 differs from the theory&apos;s %2 by %3, more than the 95% interval ± %4.
This happens:
• by chance: about one point in 20 lies outside its interval;
• because the formula is an approximation: it is below the exact mean by less than one episode, which shows when a run has few long episodes (large h, small N) or the runs hardly differ;
• because of the generator&apos;s low bits, when p + 1 is a power of two.
See the Theory tab for details.</translation>
    </message>
    <message>
        <source>Здесь p + 1 = %1 = 2^%2: ошибки следуют младшим битам генератора, и опыт может расходиться с теорией сильнее, чем допускает случай (у классических протоколов при p = 15 — на 5–20%; docs/theory.md).</source>
        <translation>Here p + 1 = %1 = 2^%2: the errors follow the generator&apos;s low bits, and the measurement may differ from the theory by more than chance allows (for the classic protocols at p = 15, by 5–20%; see docs/theory.md).</translation>
    </message>
    <message>
        <source>k = %1, p = %2, h = %3, N = %4, прогонов %5 (зёрна %6…)
Nres: среднее %7, ст. откл. %8, 95% ДИ ± %9
шагов в среднем %10; q = %11, P = %12</source>
        <translation>k = %1, p = %2, h = %3, N = %4, %5 runs (seeds %6…)
Nres: mean %7, std. dev. %8, 95% CI ± %9
mean steps %10; q = %11, P = %12</translation>
    </message>
    <message>
        <source>Параметр ошибок и его вероятность ошибки бита по таблице</source>
        <translation>The error parameter and its bit error probability from the table</translation>
    </message>
    <message>
        <source>Среднее число переспросов и половина 95-процентного доверительного интервала</source>
        <translation>The mean number of re-requests and the half-width of its 95% confidence interval</translation>
    </message>
    <message>
        <source>Частота переспросов: среднее Nres, делённое на N</source>
        <translation>Re-request rate: the mean Nres divided by N</translation>
    </message>
    <message>
        <source>Относительная скорость передачи: среднее N / шаги</source>
        <translation>Throughput: the mean of N / steps</translation>
    </message>
    <message>
        <source>Измеренное Nres, делённое на ожидаемое по теории; ⚠ — теория вне 95-процентного интервала опыта</source>
        <translation>The measured Nres divided by the theory&apos;s; ⚠ marks a theory outside the measurement&apos;s 95% interval</translation>
    </message>
    <message>
        <source>Протокол; у классических протоколов Nres — число повторных передач</source>
        <translation>The protocol; for the classic protocols Nres counts retransmissions</translation>
    </message>
    <message>
        <source>p (ошибка бита)</source>
        <translation>p (bit error)</translation>
    </message>
    <message>
        <source>Прогонов</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Nres ± 95% ДИ</source>
        <translation>Nres ± 95% CI</translation>
    </message>
    <message>
        <source>η = N/шаги</source>
        <translation>η = N/steps</translation>
    </message>
    <message>
        <source>Nres, теория</source>
        <translation>Nres, theory</translation>
    </message>
    <message>
        <source>η, теория</source>
        <translation>η, theory</translation>
    </message>
    <message>
        <source>Опыт/теория</source>
        <translation>Measured/theory</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Protocol</translation>
    </message>
</context>
<context>
    <name>SeriesChart</name>
    <message>
        <source>Вероятность ошибки бита q/8 и параметр p</source>
        <translation>Bit error probability q/8 and parameter p</translation>
    </message>
    <message>
        <source>, лог. шкала</source>
        <translation>, log scale</translation>
    </message>
    <message>
        <source>p = %1 (ошибка бита %2)</source>
        <translation>p = %1 (bit error %2)</translation>
    </message>
    <message>
        <source>При p = %1 генератор не даёт ни одной ошибки (q = 0), хотя таблица соответствия называет %2.</source>
        <translation>At p = %1 the generator gives no errors at all (q = 0), although the error rate table gives %2.</translation>
    </message>
    <message>
        <source>При p = %1 генератор не даёт ни одной ошибки (q = 0).</source>
        <translation>At p = %1 the generator gives no errors at all (q = 0).</translation>
    </message>
    <message>
        <source> (интервал не известен)</source>
        <translation> (interval not known)</translation>
    </message>
    <message>
        <source>, теория </source>
        <translation>, theory </translation>
    </message>
    <message>
        <source> (± — 95% ДИ)</source>
        <translation> (± is the 95% CI)</translation>
    </message>
    <message>
        <source>η = N/шаги</source>
        <translation>η = N/steps</translation>
    </message>
    <message>
        <source>шагов в среднем</source>
        <translation>mean steps</translation>
    </message>
    <message>
        <source>&lt;br&gt;N = %1, прогонов %2</source>
        <translation>&lt;br&gt;N = %1, %2 runs</translation>
    </message>
    <message>
        <source>Ошибка бита q/8; p</source>
        <translation>Bit error q/8; p</translation>
    </message>
    <message>
        <source>Повторы на блок Nres/N</source>
        <translation>Repeats per block Nres/N</translation>
    </message>
    <message>
        <source>Nres/N (* — повторы)</source>
        <translation>Nres/N (* repeats)</translation>
    </message>
    <message>
        <source>Nres/N (*)</source>
        <translation>Nres/N (*)</translation>
    </message>
    <message>
        <source>, теория</source>
        <translation>, theory</translation>
    </message>
    <message>
        <source>, на краю оси</source>
        <translation>, at the axis edge</translation>
    </message>
    <message>
        <source>p = %1 не даёт ошибок: вероятность ошибки 0</source>
        <translation>p = %1 gives no errors: error probability 0</translation>
    </message>
    <message>
        <source>%1 = 0</source>
        <translation>%1 = 0</translation>
    </message>
    <message>
        <source>Нарисовано на краю оси: %1, а на логарифмической шкале нуля нет.</source>
        <translation>Drawn at the edge of the axis: %1, as a log scale has no zero.</translation>
    </message>
    <message>
        <source>на краю оси: 0</source>
        <translation>at the axis edge: 0</translation>
    </message>
    <message>
        <source>опыт (95% ДИ)</source>
        <translation>measured (95% CI)</translation>
    </message>
    <message>
        <source>опыт (95% ДИ в подсказках)</source>
        <translation>measured (95% CI in tooltips)</translation>
    </message>
    <message>
        <source>опыт</source>
        <translation>measured</translation>
    </message>
    <message>
        <source> и теория</source>
        <translation> and theory</translation>
    </message>
    <message>
        <source>протокол: %1</source>
        <translation>protocol: %1</translation>
    </message>
    <message>
        <source>прогонов на точку %1</source>
        <translation>%1 runs per point</translation>
    </message>
    <message>
        <source>первое зерно %1</source>
        <translation>first seed %1</translation>
    </message>
    <message>
        <source>Точки — опыт: среднее по прогонам и его 95%-й доверительный интервал; </source>
        <translation>Points are measurements: the mean over the runs and its 95% confidence interval; </translation>
    </message>
    <message>
        <source>Точки — опыт: среднее по прогонам (95%-е доверительные интервалы — в подсказках точек); </source>
        <translation>Points are measurements: the mean over the runs (95% confidence intervals in the points&apos; tooltips); </translation>
    </message>
    <message>
        <source>Точки — опыт: среднее по прогонам (интервалов в исходных данных нет); </source>
        <translation>Points are measurements: the mean over the runs (the source data have no intervals); </translation>
    </message>
    <message>
        <source>линии — теория (вкладка «Теория»).</source>
        <translation>lines are theory (see the Theory tab).</translation>
    </message>
    <message>
        <source> * Nres классических протоколов — повторные передачи блоков, их бывает больше одной на блок; у блокировки — эпизоды переспроса, не больше одного на блок.</source>
        <translation> * For the classic protocols Nres counts retransmissions, which can be more than one per block; for blocking it counts re-request episodes, at most one per block.</translation>
    </message>
    <message>
        <source>… и ещё %1</source>
        <translation>… and %1 more</translation>
    </message>
</context>
<context>
    <name>SeriesColumns</name>
    <message>
        <source>прогонов</source>
        <translation>runs</translation>
    </message>
    <message>
        <source>зерно</source>
        <translation>seed</translation>
    </message>
    <message>
        <source>Nres среднее</source>
        <translation>Nres mean</translation>
    </message>
    <message>
        <source>Nres ст. откл.</source>
        <translation>Nres std. dev.</translation>
    </message>
    <message>
        <source>Nres 95% ДИ</source>
        <translation>Nres 95% CI</translation>
    </message>
    <message>
        <source>шагов в среднем</source>
        <translation>mean steps</translation>
    </message>
    <message>
        <source>N/шаги</source>
        <translation>N/steps</translation>
    </message>
    <message>
        <source>Nres теория</source>
        <translation>Nres theory</translation>
    </message>
    <message>
        <source>N/шаги теория</source>
        <translation>N/steps theory</translation>
    </message>
    <message>
        <source>шагов по теории</source>
        <translation>steps, theory</translation>
    </message>
    <message>
        <source>вероятность ошибки бита</source>
        <translation>bit error probability</translation>
    </message>
    <message>
        <source>ошибка бита</source>
        <translation>bit error</translation>
    </message>
    <message>
        <source>протокол</source>
        <translation>protocol</translation>
    </message>
    <message>
        <source>N/шаги 95% ДИ</source>
        <translation>N/steps 95% CI</translation>
    </message>
    <message>
        <source>шагов 95% ДИ</source>
        <translation>steps 95% CI</translation>
    </message>
    <message>
        <source>опыт/теория</source>
        <translation>measured/theory</translation>
    </message>
</context>
<context>
    <name>SeriesForm</name>
    <message>
        <source>Протоколы</source>
        <translation>Protocols</translation>
    </message>
    <message>
        <source>Параметр ошибок p (ошибка бита — p)</source>
        <translation>Error parameter p (bit error — p)</translation>
    </message>
    <message>
        <source>Отметить все</source>
        <translation>Tick all</translation>
    </message>
    <message>
        <source>Снять все</source>
        <translation>Untick all</translation>
    </message>
</context>
<context>
    <name>SeriesList</name>
    <message numerus="yes">
        <source>%n протоколов</source>
        <translation>
            <numerusform>%n protocol</numerusform>
            <numerusform>%n protocols</numerusform>
        </translation>
    </message>
    <message>
        <source>Серия</source>
        <translation>Series</translation>
    </message>
</context>
<context>
    <name>SeriesListView</name>
    <message>
        <source>Галочка показывает серию на графиках; двойной щелчок — переименовать</source>
        <translation>A tick shows the series on the plots; double-click to rename it</translation>
    </message>
    <message>
        <source>Удалить серию</source>
        <translation>Delete the series</translation>
    </message>
    <message>
        <source>Вернуть</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Вернуть удалённую серию (Ctrl+Z)</source>
        <translation>Restore the deleted series (Ctrl+Z)</translation>
    </message>
</context>
<context>
    <name>SeriesOptions</name>
    <message>
        <source>Протоколы</source>
        <translation>Protocols</translation>
    </message>
    <message>
        <source>Длина поля данных k:</source>
        <translation>Data field length k:</translation>
    </message>
    <message>
        <source>например 5 или 5,20,50</source>
        <translation>e.g. 5 or 5,20,50</translation>
    </message>
    <message>
        <source>Блоков N:</source>
        <translation>Blocks N:</translation>
    </message>
    <message>
        <source>например 3000 или 1000:5000:1000</source>
        <translation>e.g. 3000 or 1000:5000:1000</translation>
    </message>
    <message>
        <source>Другие значения:</source>
        <translation>Other values:</translation>
    </message>
    <message>
        <source>150 или 100:900:100</source>
        <translation>150 or 100:900:100</translation>
    </message>
    <message>
        <source>Ёмкость накопителя h:</source>
        <translation>Repeater capacity h:</translation>
    </message>
    <message>
        <source>например 1,3,5 или 1:9:2</source>
        <translation>e.g. 1,3,5 or 1:9:2</translation>
    </message>
    <message>
        <source>Прогонов на точку:</source>
        <translation>Runs per point:</translation>
    </message>
    <message>
        <source>Прогонов на точку</source>
        <translation>Runs per point</translation>
    </message>
    <message>
        <source>не меньше 1</source>
        <translation>at least 1</translation>
    </message>
    <message>
        <source>Первое зерно:</source>
        <translation>First seed:</translation>
    </message>
    <message>
        <source>Первое зерно</source>
        <translation>First seed</translation>
    </message>
    <message>
        <source>Потоков:</source>
        <translation>Threads:</translation>
    </message>
    <message>
        <source>Потоков</source>
        <translation>Threads</translation>
    </message>
    <message>
        <source>по числу ядер</source>
        <translation>one per core</translation>
    </message>
    <message>
        <source>Окно передатчика W:</source>
        <translation>Sender window W:</translation>
    </message>
    <message>
        <source>например 1,2,4 или 1:8</source>
        <translation>e.g. 1,2,4 or 1:8</translation>
    </message>
    <message>
        <source>Потери (блок:попытка):</source>
        <translation>Losses (block:attempt):</translation>
    </message>
    <message>
        <source>Потери</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>например 3:1, 7:1, 7:2; пусто — генератор</source>
        <translation>for example 3:1, 7:1, 7:2; empty: the generator</translation>
    </message>
</context>
<context>
    <name>TheoryPanel</name>
    <message>
        <source>
&lt;h3&gt;Теория&lt;/h3&gt;
&lt;p&gt;Это краткая форма подраздела «Теория» руководства (docs/guide-ru.md, раздел 8): там же
сказано, когда каждая формула верна.&lt;/p&gt;
&lt;p&gt;Обозначения: &lt;i&gt;k&lt;/i&gt; — длина поля данных в символах, &lt;i&gt;N&lt;/i&gt; — число новых блоков,
которые передаёт каждая станция, &lt;i&gt;h&lt;/i&gt; — ёмкость накопителя, &lt;i&gt;p&lt;/i&gt; — параметр ошибок.&lt;/p&gt;

&lt;h4&gt;Вероятность ошибки&lt;/h4&gt;
&lt;p&gt;&lt;b&gt;&lt;i&gt;q&lt;/i&gt; = hits(&lt;i&gt;p&lt;/i&gt;) / 32768&lt;/b&gt; — вероятность, что искажена одна позиция (один
символ). hits(&lt;i&gt;p&lt;/i&gt;) — сколько из 32768 значений генератора проходят проверку на ошибку
при этом &lt;i&gt;p&lt;/i&gt;.&lt;/p&gt;
&lt;p&gt;Таблица соответствия ставит рядом с &lt;i&gt;p&lt;/i&gt; вероятность ошибки &lt;b&gt;одного бита&lt;/b&gt;:
10&lt;sup&gt;−2&lt;/sup&gt; для &lt;i&gt;p&lt;/i&gt; = 99, …, 10&lt;sup&gt;−5&lt;/sup&gt; для &lt;i&gt;p&lt;/i&gt; = 99999. В символе
8 бит, поэтому &lt;b&gt;&lt;i&gt;q&lt;/i&gt; ≈ 8 × (ошибка бита)&lt;/b&gt;: при 10&lt;sup&gt;−3&lt;/sup&gt; искажается примерно
каждый 125-й символ.&lt;/p&gt;

&lt;h4&gt;Начало эпизода переспроса&lt;/h4&gt;
&lt;p&gt;&lt;b&gt;&lt;i&gt;P&lt;/i&gt; = 1 − (1 − &lt;i&gt;q&lt;/i&gt;)&lt;sup&gt;2(&lt;i&gt;k&lt;/i&gt;+5)&lt;/sup&gt;&lt;/b&gt; — вероятность, что обычный
шаг без ошибок начинает эпизод: в шаге идут два блока (по одному в каждую сторону) по
&lt;i&gt;k&lt;/i&gt; + 5 символов, и достаточно одного искажённого символа.&lt;/p&gt;

&lt;h4&gt;Число переспросов&lt;/h4&gt;
&lt;p&gt;Эпизод занимает блок с ошибкой и ещё &lt;i&gt;h&lt;/i&gt; − 1 новых блоков, затем «Запрос» и
&lt;i&gt;h&lt;/i&gt; повторов. Ошибиться могут только первые &lt;i&gt;N&lt;/i&gt; − &lt;i&gt;h&lt;/i&gt; блоков. Поэтому
приближённо (при &lt;i&gt;h&lt;/i&gt; = 1 точно, иначе формула чуть занижает, меньше чем на один эпизод)&lt;/p&gt;
&lt;p style=&quot;margin-left:20px&quot;&gt;&lt;b&gt;N&lt;sub&gt;res&lt;/sub&gt; ≈ (&lt;i&gt;N&lt;/i&gt; − &lt;i&gt;h&lt;/i&gt;) / (&lt;i&gt;h&lt;/i&gt; − 1 +
1/&lt;i&gt;P&lt;/i&gt;)&lt;/b&gt; при &lt;i&gt;N&lt;/i&gt; &amp;gt; &lt;i&gt;h&lt;/i&gt; и &lt;i&gt;P&lt;/i&gt; &amp;gt; 0, иначе 0.&lt;/p&gt;
&lt;p&gt;Частота переспросов на таблице и графике — N&lt;sub&gt;res&lt;/sub&gt;/&lt;i&gt;N&lt;/i&gt;.&lt;/p&gt;

&lt;h4&gt;Шаги и относительная скорость передачи&lt;/h4&gt;
&lt;p style=&quot;margin-left:20px&quot;&gt;&lt;b&gt;шаги = &lt;i&gt;N&lt;/i&gt; + N&lt;sub&gt;res&lt;/sub&gt;·(&lt;i&gt;h&lt;/i&gt; + 1)&lt;/b&gt; («Запрос» и
&lt;i&gt;h&lt;/i&gt; повторов на эпизод)&lt;/p&gt;
&lt;p style=&quot;margin-left:20px&quot;&gt;&lt;b&gt;η = &lt;i&gt;N&lt;/i&gt; / шаги&lt;/b&gt;&lt;/p&gt;
&lt;p&gt;η — доля шагов, которые передают новые данные. Каждый переспрос стоит &lt;i&gt;h&lt;/i&gt; + 1 лишних
шагов: большой накопитель реже прерывается переспросами, но каждый переспрос дороже.&lt;/p&gt;

&lt;h4&gt;Опыт и теория&lt;/h4&gt;
&lt;p&gt;Прогон &lt;i&gt;i&lt;/i&gt; каждой точки идёт с зерном &lt;i&gt;S&lt;/i&gt; + &lt;i&gt;i&lt;/i&gt;, поэтому точки сравниваются
на одних и тех же случайных числах. Рядом со средним N&lt;sub&gt;res&lt;/sub&gt; стоит полуширина
95-процентного доверительного интервала (по распределению Стьюдента); столбец
«Опыт/теория» близок к 1, когда формула верна.&lt;/p&gt;

&lt;h3&gt;Сравнение протоколов&lt;/h3&gt;
&lt;p&gt;Классические протоколы с переспросом идут по тому же каналу: тот же генератор и то же
правило искажения, блок из &lt;i&gt;k&lt;/i&gt; + 5 символов за шаг, но в одну сторону. Ответ на блок,
посланный на шаге &lt;i&gt;t&lt;/i&gt;, передатчик знает на шаге &lt;i&gt;t&lt;/i&gt; + &lt;i&gt;h&lt;/i&gt; + 1, так что
&lt;i&gt;h&lt;/i&gt; играет ту же роль, что ёмкость накопителя; обратный канал без ошибок, и повторный
блок может быть искажён, как любой другой. Блок искажается с вероятностью
&lt;b&gt;&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt; = 1 − (1 − &lt;i&gt;q&lt;/i&gt;)&lt;sup&gt;&lt;i&gt;k&lt;/i&gt;+5&lt;/sup&gt;&lt;/b&gt;. У классических
протоколов столбец N&lt;sub&gt;res&lt;/sub&gt; считает повторные передачи.&lt;/p&gt;
&lt;table border=&quot;1&quot; cellspacing=&quot;0&quot; cellpadding=&quot;4&quot;&gt;
&lt;tr&gt;&lt;th&gt;Протокол&lt;/th&gt;&lt;th&gt;η при больших &lt;i&gt;N&lt;/i&gt;&lt;/th&gt;&lt;th&gt;Что происходит при ошибке&lt;/th&gt;&lt;/tr&gt;
%1&lt;/table&gt;
&lt;p&gt;Для конечного &lt;i&gt;N&lt;/i&gt; столбец «η, теория» у классических протоколов точный, у
«Блокировки» — приближённый (по формуле для N&lt;sub&gt;res&lt;/sub&gt; выше): у «Остановки и
ожидания» шаги = (&lt;i&gt;h&lt;/i&gt; + 1)&lt;i&gt;N&lt;/i&gt;/(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;) − &lt;i&gt;h&lt;/i&gt;, у «Возврата
на N» шаги = &lt;i&gt;N&lt;/i&gt;(1 + &lt;i&gt;hP&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;)/(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;), у «Выборочного
повтора» к &lt;i&gt;N&lt;/i&gt;/(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;) добавляется хвост: после последнего нового
блока ещё ждут ответа до &lt;i&gt;h&lt;/i&gt; + 1 блоков.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Почему «Блокировка» держится при частых ошибках.&lt;/b&gt; Повторы здесь не искажаются, а
&lt;i&gt;h&lt;/i&gt; − 1 блоков, посланных вслепую после ошибки, не могут начать новый эпизод. Даже если
ошибка случается в каждом шаге (&lt;i&gt;P&lt;/i&gt; = 1), эпизод доставляет &lt;i&gt;h&lt;/i&gt; блоков за
2&lt;i&gt;h&lt;/i&gt; + 1 шагов: η = &lt;i&gt;h&lt;/i&gt;/(2&lt;i&gt;h&lt;/i&gt; + 1), от 1/3 при &lt;i&gt;h&lt;/i&gt; = 1 до почти 1/2 при
большом &lt;i&gt;h&lt;/i&gt;. У классических протоколов повтор может снова исказиться, и при
&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt; → 1 их η падает к нулю.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Почему η растёт с &lt;i&gt;h&lt;/i&gt; только при &lt;i&gt;P&lt;/i&gt; &amp;gt; 1/2.&lt;/b&gt; Производная η по &lt;i&gt;h&lt;/i&gt;
имеет знак 2&lt;i&gt;P&lt;/i&gt; − 1. Каждый эпизод добавляет &lt;i&gt;h&lt;/i&gt; + 1 шагов, но закрывает
&lt;i&gt;h&lt;/i&gt; − 1 блоков от новых ошибок. Когда ошибки редки, закрывать почти нечего, и длинный
эпизод только дороже; когда ошибка почти в каждом шаге, длинный эпизод выгоднее частых
коротких.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Почему при редких ошибках «Блокировка» уступает «Возврату на N».&lt;/b&gt; Ошибка в любом из
двух направлений останавливает оба: &lt;i&gt;P&lt;/i&gt; считается по 2(&lt;i&gt;k&lt;/i&gt; + 5) символам, а
&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt; — по &lt;i&gt;k&lt;/i&gt; + 5, и при малом &lt;i&gt;q&lt;/i&gt; &lt;i&gt;P&lt;/i&gt; ≈ 2&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;.
Поэтому η ≈ 1 − (&lt;i&gt;h&lt;/i&gt; + 1)&lt;i&gt;P&lt;/i&gt; ≈ 1 − 2(&lt;i&gt;h&lt;/i&gt; + 1)&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt; против
1 − (&lt;i&gt;h&lt;/i&gt; + 1)&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt; у «Возврата на N».&lt;/p&gt;
</source>
        <translation>
&lt;h3&gt;Theory&lt;/h3&gt;
&lt;p&gt;This is a short form of the Theory subsection of the guide (docs/guide-en.md, section 8),
which also says when each formula holds.&lt;/p&gt;
&lt;p&gt;Notation: &lt;i&gt;k&lt;/i&gt; is the data field length in characters, &lt;i&gt;N&lt;/i&gt; the number of new
blocks each station sends, &lt;i&gt;h&lt;/i&gt; the repeater capacity, &lt;i&gt;p&lt;/i&gt; the error parameter.&lt;/p&gt;

&lt;h4&gt;Error probability&lt;/h4&gt;
&lt;p&gt;&lt;b&gt;&lt;i&gt;q&lt;/i&gt; = hits(&lt;i&gt;p&lt;/i&gt;) / 32768&lt;/b&gt; is the probability that one position (one
character) is corrupted. hits(&lt;i&gt;p&lt;/i&gt;) is how many of the generator&apos;s 32768 values pass the
error test for this &lt;i&gt;p&lt;/i&gt;.&lt;/p&gt;
&lt;p&gt;The error rate table puts the error probability of &lt;b&gt;one bit&lt;/b&gt; beside &lt;i&gt;p&lt;/i&gt;:
10&lt;sup&gt;−2&lt;/sup&gt; for &lt;i&gt;p&lt;/i&gt; = 99, …, 10&lt;sup&gt;−5&lt;/sup&gt; for &lt;i&gt;p&lt;/i&gt; = 99999. A character has
8 bits, so &lt;b&gt;&lt;i&gt;q&lt;/i&gt; ≈ 8 × (bit error)&lt;/b&gt;: at 10&lt;sup&gt;−3&lt;/sup&gt; roughly every 125th
character is corrupted.&lt;/p&gt;

&lt;h4&gt;Start of a re-request episode&lt;/h4&gt;
&lt;p&gt;&lt;b&gt;&lt;i&gt;P&lt;/i&gt; = 1 − (1 − &lt;i&gt;q&lt;/i&gt;)&lt;sup&gt;2(&lt;i&gt;k&lt;/i&gt;+5)&lt;/sup&gt;&lt;/b&gt; is the probability that an
ordinary error-free step starts an episode: a step carries two blocks (one each way) of
&lt;i&gt;k&lt;/i&gt; + 5 characters, and one corrupted character is enough.&lt;/p&gt;

&lt;h4&gt;Number of re-requests&lt;/h4&gt;
&lt;p&gt;An episode takes the corrupted block and &lt;i&gt;h&lt;/i&gt; − 1 more new blocks, then a Request and
&lt;i&gt;h&lt;/i&gt; repeats. Only the first &lt;i&gt;N&lt;/i&gt; − &lt;i&gt;h&lt;/i&gt; blocks can be hit. So, approximately
(exactly for &lt;i&gt;h&lt;/i&gt; = 1; otherwise the formula is slightly low, by less than one episode)&lt;/p&gt;
&lt;p style=&quot;margin-left:20px&quot;&gt;&lt;b&gt;N&lt;sub&gt;res&lt;/sub&gt; ≈ (&lt;i&gt;N&lt;/i&gt; − &lt;i&gt;h&lt;/i&gt;) / (&lt;i&gt;h&lt;/i&gt; − 1 +
1/&lt;i&gt;P&lt;/i&gt;)&lt;/b&gt; for &lt;i&gt;N&lt;/i&gt; &amp;gt; &lt;i&gt;h&lt;/i&gt; and &lt;i&gt;P&lt;/i&gt; &amp;gt; 0, and 0 otherwise.&lt;/p&gt;
&lt;p&gt;The re-request rate in the table and on the plot is N&lt;sub&gt;res&lt;/sub&gt;/&lt;i&gt;N&lt;/i&gt;.&lt;/p&gt;

&lt;h4&gt;Steps and throughput&lt;/h4&gt;
&lt;p style=&quot;margin-left:20px&quot;&gt;&lt;b&gt;steps = &lt;i&gt;N&lt;/i&gt; + N&lt;sub&gt;res&lt;/sub&gt;·(&lt;i&gt;h&lt;/i&gt; + 1)&lt;/b&gt; (a
Request and &lt;i&gt;h&lt;/i&gt; repeats per episode)&lt;/p&gt;
&lt;p style=&quot;margin-left:20px&quot;&gt;&lt;b&gt;η = &lt;i&gt;N&lt;/i&gt; / steps&lt;/b&gt;&lt;/p&gt;
&lt;p&gt;η is the share of steps that carry new data. Each re-request costs &lt;i&gt;h&lt;/i&gt; + 1 extra
steps: a large repeater is interrupted by re-requests less often, but each one costs more.&lt;/p&gt;

&lt;h4&gt;Measurement and theory&lt;/h4&gt;
&lt;p&gt;Run &lt;i&gt;i&lt;/i&gt; of every point uses seed &lt;i&gt;S&lt;/i&gt; + &lt;i&gt;i&lt;/i&gt;, so the points are compared on
the same random numbers. Beside the mean N&lt;sub&gt;res&lt;/sub&gt; stands the half-width of its 95%
confidence interval (from Student&apos;s distribution); the Measured/theory column is close to 1
when the formula holds.&lt;/p&gt;

&lt;h3&gt;Comparing protocols&lt;/h3&gt;
&lt;p&gt;The classic repeat-request protocols use the same channel: the same generator and the same
corruption rule, one block of &lt;i&gt;k&lt;/i&gt; + 5 characters per step, but in one direction only.
The sender learns the answer to a block sent at step &lt;i&gt;t&lt;/i&gt; at step
&lt;i&gt;t&lt;/i&gt; + &lt;i&gt;h&lt;/i&gt; + 1, so &lt;i&gt;h&lt;/i&gt; plays the same part as the repeater capacity; the return
channel is error-free, and a repeated block can be corrupted like any other. A block is
corrupted with probability
&lt;b&gt;&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt; = 1 − (1 − &lt;i&gt;q&lt;/i&gt;)&lt;sup&gt;&lt;i&gt;k&lt;/i&gt;+5&lt;/sup&gt;&lt;/b&gt;. For the classic
protocols the N&lt;sub&gt;res&lt;/sub&gt; column counts retransmissions.&lt;/p&gt;
&lt;table border=&quot;1&quot; cellspacing=&quot;0&quot; cellpadding=&quot;4&quot;&gt;
&lt;tr&gt;&lt;th&gt;Protocol&lt;/th&gt;&lt;th&gt;η for large &lt;i&gt;N&lt;/i&gt;&lt;/th&gt;&lt;th&gt;What an error does&lt;/th&gt;&lt;/tr&gt;
%1&lt;/table&gt;
&lt;p&gt;For a finite &lt;i&gt;N&lt;/i&gt; the &quot;η, theory&quot; column is exact for the classic protocols and
approximate for blocking (through the formula for N&lt;sub&gt;res&lt;/sub&gt; above): for stop-and-wait
steps = (&lt;i&gt;h&lt;/i&gt; + 1)&lt;i&gt;N&lt;/i&gt;/(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;) − &lt;i&gt;h&lt;/i&gt;, for go-back-N
steps = &lt;i&gt;N&lt;/i&gt;(1 + &lt;i&gt;hP&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;)/(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;), and selective repeat
adds a tail to &lt;i&gt;N&lt;/i&gt;/(1 − &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;): after the last new block, up to
&lt;i&gt;h&lt;/i&gt; + 1 blocks still wait for their answers.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Why blocking holds up when errors are frequent.&lt;/b&gt; Its repeats are never corrupted,
and the &lt;i&gt;h&lt;/i&gt; − 1 blocks sent blind after an error cannot start a new episode. Even if an
error occurs at every step (&lt;i&gt;P&lt;/i&gt; = 1), an episode delivers &lt;i&gt;h&lt;/i&gt; blocks in
2&lt;i&gt;h&lt;/i&gt; + 1 steps: η = &lt;i&gt;h&lt;/i&gt;/(2&lt;i&gt;h&lt;/i&gt; + 1), from 1/3 at &lt;i&gt;h&lt;/i&gt; = 1 to almost 1/2
for large &lt;i&gt;h&lt;/i&gt;. In the classic protocols a repeat can be corrupted again, and as
&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt; → 1 their η falls to zero.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Why η grows with &lt;i&gt;h&lt;/i&gt; only when &lt;i&gt;P&lt;/i&gt; &amp;gt; 1/2.&lt;/b&gt; The derivative of η with
respect to &lt;i&gt;h&lt;/i&gt; has the sign of 2&lt;i&gt;P&lt;/i&gt; − 1. Each episode adds &lt;i&gt;h&lt;/i&gt; + 1 steps but
shields &lt;i&gt;h&lt;/i&gt; − 1 blocks from new errors. When errors are rare there is little to shield,
and a long episode only costs more; when an error comes at almost every step, a long episode
beats many short ones.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Why blocking falls behind go-back-N when errors are rare.&lt;/b&gt; An error in either
direction stops both: &lt;i&gt;P&lt;/i&gt; counts 2(&lt;i&gt;k&lt;/i&gt; + 5) characters and &lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;
only &lt;i&gt;k&lt;/i&gt; + 5, so for small &lt;i&gt;q&lt;/i&gt;, &lt;i&gt;P&lt;/i&gt; ≈ 2&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;. Hence
η ≈ 1 − (&lt;i&gt;h&lt;/i&gt; + 1)&lt;i&gt;P&lt;/i&gt; ≈ 1 − 2(&lt;i&gt;h&lt;/i&gt; + 1)&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt;, against
1 − (&lt;i&gt;h&lt;/i&gt; + 1)&lt;i&gt;P&lt;/i&gt;&lt;sub&gt;1&lt;/sub&gt; for go-back-N.&lt;/p&gt;
</translation>
    </message>
</context>
</TS>
