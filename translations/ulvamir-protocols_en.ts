<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ChartFile</name>
    <message>
        <source>Ульвамир — протоколы по шагам</source>
        <translation>Ulvamir — protocols step by step</translation>
    </message>
    <message>
        <source>%1: диаграмма сохраняется в файл .png, .svg или .pdf</source>
        <translation>%1: a chart is saved as a .png, .svg or .pdf file</translation>
    </message>
</context>
<context>
    <name>ChartPainter</name>
    <message>
        <source>принят</source>
        <translation>accepted</translation>
    </message>
    <message>
        <source>в буфер</source>
        <translation>buffered</translation>
    </message>
    <message>
        <source>сброшен</source>
        <translation>discarded</translation>
    </message>
    <message>
        <source>блокировка</source>
        <translation>blocked</translation>
    </message>
    <message>
        <source>Запрос %1</source>
        <translation>Request %1</translation>
    </message>
</context>
<context>
    <name>LaneChart</name>
    <message>
        <source>Диаграммы протоколов</source>
        <translation>Protocol charts</translation>
    </message>
    <message>
        <source>Блок %1, передача %2, шаг %3: щелчок делает эту передачу поражённой (или снова целой) в сценарии потерь</source>
        <translation>Block %1, sending %2, step %3: a click makes this sending hit (or whole again) in the loss scenario</translation>
    </message>
</context>
<context>
    <name>LanePicture</name>
    <message>
        <source>k = %1, h = %2, N = %3</source>
        <translation>k = %1, h = %2, N = %3</translation>
    </message>
    <message>
        <source>, p = %1 (%2)</source>
        <translation>, p = %1 (%2)</translation>
    </message>
    <message>
        <source>, p = %1</source>
        <translation>, p = %1</translation>
    </message>
    <message>
        <source>, W = %1</source>
        <translation>, W = %1</translation>
    </message>
    <message>
        <source>, зерно %1</source>
        <translation>, seed %1</translation>
    </message>
    <message>
        <source>, потери %1</source>
        <translation>, losses %1</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>синий — первая передача, тёмно-синий — повтор, красный с «*» — блок поражён, серый — отброшен; +n — блок n принят, −n — блок n нужно повторить, Запрос — переспрос блокирующего протокола</source>
        <translation>blue — first sending, dark blue — repetition, red with «*» — block hit, grey — discarded; +n — block n got through, −n — block n must be sent again, Request — the blocking protocol&apos;s re-request</translation>
    </message>
    <message>
        <source>переспросов</source>
        <translation>re-requests</translation>
    </message>
    <message>
        <source>повторов</source>
        <translation>repetitions</translation>
    </message>
    <message>
        <source>шаг %1 · доставлено %2 · %3 %4</source>
        <translation>step %1 · delivered %2 · %3 %4</translation>
    </message>
    <message>
        <source>η = %1 · теория %2%3</source>
        <translation>η = %1 · theory %2%3</translation>
    </message>
    <message>
        <source> · закончен</source>
        <translation> · ended</translation>
    </message>
    <message>
        <source>подтверждено %1 · в пути: %2 · следующий %3</source>
        <translation>acknowledged %1 · in flight: %2 · next %3</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>приёмник ждёт %1</source>
        <translation>receiver expects %1</translation>
    </message>
    <message>
        <source> · в буфере: %1</source>
        <translation> · buffered: %1</translation>
    </message>
    <message>
        <source> · заблокирован</source>
        <translation> · blocked</translation>
    </message>
    <message>
        <source>A→B: </source>
        <translation>A→B: </translation>
    </message>
    <message>
        <source>B→A: </source>
        <translation>B→A: </translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Передатчик</source>
        <translation>Transmitter</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Приёмник</source>
        <translation>Receiver</translation>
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
    <name>ProtocolsWindow</name>
    <message>
        <source>Зерно</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>Ульвамир — протоколы по шагам</source>
        <translation>Ulvamir — protocols step by step</translation>
    </message>
    <message>
        <source>Прокрутка по всему прогону; внизу диаграмма следует за шагом (Page Up, Page Down, End)</source>
        <translation>Scrolls over the whole run; at the bottom the chart follows the step (Page Up, Page Down, End)</translation>
    </message>
    <message>
        <source>Итоги: все протоколы рядом, когда закончился самый медленный</source>
        <translation>Summary: every protocol side by side once the slowest has ended</translation>
    </message>
    <message>
        <source>Протоколы (до %1):</source>
        <translation>Protocols (up to %1):</translation>
    </message>
    <message>
        <source>Показать дорожку протокола «%1»; отмечается до %2 протоколов</source>
        <translation>Show a lane of the protocol «%1»; up to %2 protocols can be checked</translation>
    </message>
    <message>
        <source>от %1 до %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>&amp;k:</source>
        <translation>&amp;k:</translation>
    </message>
    <message>
        <source>Длина поля данных блока, символов</source>
        <translation>Length of a block&apos;s data field, in characters</translation>
    </message>
    <message>
        <source>&amp;N:</source>
        <translation>&amp;N:</translation>
    </message>
    <message>
        <source>Сколько новых блоков передаёт прогон</source>
        <translation>How many new blocks a run sends</translation>
    </message>
    <message>
        <source>&amp;h:</source>
        <translation>&amp;h:</translation>
    </message>
    <message>
        <source>Задержка ответа в шагах: ответ на блок приходит через h + 1 шагов (ёмкость накопителя-повторителя)</source>
        <translation>Answer delay in steps: the answer to a block arrives h + 1 steps later (the storage-repeater&apos;s capacity)</translation>
    </message>
    <message>
        <source>&amp;p:</source>
        <translation>&amp;p:</translation>
    </message>
    <message>
        <source>
%1 — %2 на бит</source>
        <translation>
%1 — %2 a bit</translation>
    </message>
    <message>
        <source>Параметр ошибок p: выберите из таблицы или впишите другое целое (%1)%2</source>
        <translation>Error parameter p: choose from the table or type another whole number (%1)%2</translation>
    </message>
    <message>
        <source>&amp;W:</source>
        <translation>&amp;W:</translation>
    </message>
    <message>
        <source>Окно передатчика оконного возврата на N: блоков в пути без ответа</source>
        <translation>Sender window of windowed go-back-N: blocks in flight without an answer</translation>
    </message>
    <message>
        <source>Ошибки от генератора, з&amp;ерно:</source>
        <translation>Errors from the generator, s&amp;eed:</translation>
    </message>
    <message>
        <source>Поражения блоков выпадают по генератору, как в симуляторе; одно зерно даёт всем протоколам одни и те же выпадения</source>
        <translation>Blocks are hit by the generator&apos;s draws, as in the simulator; one seed gives every protocol the same draws</translation>
    </message>
    <message>
        <source>Зерно генератора (%1)</source>
        <translation>The generator&apos;s seed (%1)</translation>
    </message>
    <message>
        <source>С&amp;ценарий потерь:</source>
        <translation>Loss s&amp;cenario:</translation>
    </message>
    <message>
        <source>Поражены только названные передачи, остальные проходят; один сценарий значит одно и то же для всех протоколов</source>
        <translation>Only the sendings named are hit, all others get through; a scenario means the same for every protocol</translation>
    </message>
    <message>
        <source>например 3:1, 7:1, 7:2</source>
        <translation>for example 3:1, 7:1, 7:2</translation>
    </message>
    <message>
        <source>Поражённые передачи: блок:попытка через запятую, блоки с 0, попытки с 1 («7:2» — второй раз посланный блок 7); для блокирующего протокола направление впереди: A3:1 или B5:1. Щелчок по блоку на диаграмме добавляет его передачу сюда или убирает её</source>
        <translation>The sendings hit: block:attempt separated by commas, blocks from 0, attempts from 1 («7:2» is block 7 sent the second time); for the blocking protocol a direction first: A3:1 or B5:1. A click on a block in the chart adds its sending here or takes it out</translation>
    </message>
    <message>
        <source>Открыть…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Прочитать сценарий потерь из файла (Ctrl+O)</source>
        <translation>Read a loss scenario from a file (Ctrl+O)</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Записать сценарий потерь в файл (Ctrl+S)</source>
        <translation>Write the loss scenario to a file (Ctrl+S)</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Проверить значения и начать все дорожки заново с шага 0 (Enter в любом поле)</source>
        <translation>Check the values and start every lane again from step 0 (Enter in any field)</translation>
    </message>
    <message>
        <source>Сначала</source>
        <translation>From the start</translation>
    </message>
    <message>
        <source>Вернуться к шагу 0 (Home)</source>
        <translation>Back to step 0 (Home)</translation>
    </message>
    <message>
        <source>◀ Шаг назад</source>
        <translation>◀ Step back</translation>
    </message>
    <message>
        <source>Один шаг назад (←)</source>
        <translation>One step back (←)</translation>
    </message>
    <message>
        <source>▶ Пуск</source>
        <translation>▶ Play</translation>
    </message>
    <message>
        <source>Пуск и пауза (пробел)</source>
        <translation>Play and pause (Space)</translation>
    </message>
    <message>
        <source>Шаг вперёд ▶</source>
        <translation>Step forward ▶</translation>
    </message>
    <message>
        <source>Один шаг вперёд (→)</source>
        <translation>One step forward (→)</translation>
    </message>
    <message>
        <source>С&amp;корость:</source>
        <translation>S&amp;peed:</translation>
    </message>
    <message>
        <source> шаг/с</source>
        <translation> steps/s</translation>
    </message>
    <message>
        <source>Шагов в секунду при пуске, от %1 до %2 (+ и −)</source>
        <translation>Steps a second while playing, from %1 to %2 (+ and −)</translation>
    </message>
    <message>
        <source>К &amp;шагу:</source>
        <translation>To s&amp;tep:</translation>
    </message>
    <message>
        <source>Перейти к шагу S всеми дорожками (Ctrl+G, затем Enter)</source>
        <translation>Go to step S in every lane (Ctrl+G, then Enter)</translation>
    </message>
    <message>
        <source>К шагу: «%1» — не номер шага (целое от 0)</source>
        <translation>To step: «%1» is not a step number (a whole number from 0)</translation>
    </message>
    <message>
        <source>Диаграмма шагов</source>
        <translation>Chart of steps</translation>
    </message>
    <message>
        <source>Первый шаг диаграммы для раздачи</source>
        <translation>The handout chart&apos;s first step</translation>
    </message>
    <message>
        <source>Последний шаг диаграммы (не больше %1 шагов)</source>
        <translation>The chart&apos;s last step (at most %1 steps)</translation>
    </message>
    <message>
        <source>Сохранить диаграмму…</source>
        <translation>Save chart…</translation>
    </message>
    <message>
        <source>Записать диаграмму этих шагов всех дорожек в PNG, SVG или PDF с подписью (Ctrl+E)</source>
        <translation>Write the chart of these steps of every lane to PNG, SVG or PDF with a caption (Ctrl+E)</translation>
    </message>
    <message>
        <source>Протоколы: отметьте хотя бы один</source>
        <translation>Protocols: check at least one</translation>
    </message>
    <message>
        <source>Протоколы: отмечено %1, дорожек не больше %2</source>
        <translation>Protocols: %1 checked, at most %2 lanes</translation>
    </message>
    <message>
        <source>%1: «%2» — не целое число</source>
        <translation>%1: «%2» is not a whole number</translation>
    </message>
    <message>
        <source>%1: %2 — вне пределов от %3 до %4</source>
        <translation>%1: %2 is outside %3 to %4</translation>
    </message>
    <message>
        <source>Сценарий потерь пуст: впишите поражённые передачи, например 3:1, 7:1, или выберите ошибки от генератора</source>
        <translation>The loss scenario is empty: type the sendings hit, for example 3:1, 7:1, or choose errors from the generator</translation>
    </message>
    <message>
        <source>Сценарий потерь: %1</source>
        <translation>Loss scenario: %1</translation>
    </message>
    <message>
        <source>p: у протокола «%1» при k = %2, p = %3 блок проходит целым с вероятностью %4 — прогон не закончится</source>
        <translation>p: with «%1» at k = %2, p = %3 a block gets through whole with a chance of %4 — the run would not end</translation>
    </message>
    <message>
        <source>N: у протокола «%1» прогон занял бы около %2 шагов — слишком долго</source>
        <translation>N: with «%1» a run would take about %2 steps — too long</translation>
    </message>
    <message>
        <source>❚❚ Пауза</source>
        <translation>❚❚ Pause</translation>
    </message>
    <message>
        <source>Прогон остановлен: %1</source>
        <translation>Run stopped: %1</translation>
    </message>
    <message>
        <source>Шаг %1</source>
        <translation>Step %1</translation>
    </message>
    <message>
        <source> из %1</source>
        <translation> of %1</translation>
    </message>
    <message>
        <source> · переход к шагу %1…</source>
        <translation> · going to step %1…</translation>
    </message>
    <message>
        <source> · идёт</source>
        <translation> · playing</translation>
    </message>
    <message>
        <source> · пауза</source>
        <translation> · paused</translation>
    </message>
    <message>
        <source> · показаны шаги с %1 (End — к текущему)</source>
        <translation> · steps from %1 shown (End: back to the current one)</translation>
    </message>
    <message>
        <source>Шагов</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>Доставлено блоков</source>
        <translation>Blocks delivered</translation>
    </message>
    <message>
        <source>Повторов (переспросов)</source>
        <translation>Repetitions (re-requests)</translation>
    </message>
    <message>
        <source>η в опыте</source>
        <translation>η measured</translation>
    </message>
    <message>
        <source>η по теории</source>
        <translation>η in theory</translation>
    </message>
    <message>
        <source>Сценарий потерь опустел бы: оставьте хотя бы одну поражённую передачу или выберите ошибки от генератора</source>
        <translation>The loss scenario would be empty: keep at least one sending hit or choose errors from the generator</translation>
    </message>
    <message>
        <source>Блок %1, передача %2 %3; сценарий: %4</source>
        <translation>Block %1, sending %2 %3; scenario: %4</translation>
    </message>
    <message>
        <source>снова проходит</source>
        <translation>gets through again</translation>
    </message>
    <message>
        <source>поражён</source>
        <translation>is hit</translation>
    </message>
    <message>
        <source>Диаграмма шагов: «%1–%2» — нужны шаги A–B от 1, не больше %3 шагов</source>
        <translation>Chart of steps: «%1–%2» — steps A–B from 1 are needed, at most %3 steps</translation>
    </message>
    <message>
        <source>Сохранить диаграмму</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>Рисунки (*.svg *.pdf *.png);;SVG (*.svg);;PDF (*.pdf);;PNG (*.png)</source>
        <translation>Figures (*.svg *.pdf *.png);;SVG (*.svg);;PDF (*.pdf);;PNG (*.png)</translation>
    </message>
    <message>
        <source>%1: диаграмма сохраняется в файл .png, .svg или .pdf</source>
        <translation>%1: a chart is saved as a .png, .svg or .pdf file</translation>
    </message>
    <message>
        <source>Сохраняю диаграмму шагов %1–%2…</source>
        <translation>Saving the chart of steps %1–%2…</translation>
    </message>
    <message>
        <source>Диаграмма записана: %1</source>
        <translation>Chart written: %1</translation>
    </message>
    <message>
        <source>Сценарий потерь пуст: записывать нечего</source>
        <translation>The loss scenario is empty: nothing to write</translation>
    </message>
    <message>
        <source>Открыть сценарий потерь</source>
        <translation>Open loss scenario</translation>
    </message>
    <message>
        <source>Сценарии потерь (*.txt);;Все файлы (*)</source>
        <translation>Loss scenarios (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Сохранить сценарий потерь</source>
        <translation>Save loss scenario</translation>
    </message>
    <message>
        <source>Сценарий записан: %1</source>
        <translation>Scenario written: %1</translation>
    </message>
    <message>
        <source>(%1 на бит)</source>
        <translation>(%1 a bit)</translation>
    </message>
    <message>
        <source>Сценарий потерь: %1 — от B к A передаёт только блокирующий протокол, а его нет среди дорожек, так что эти передачи ничего не меняют</source>
        <translation>Loss scenario: %1: only the blocking protocol sends from B to A, and no lane runs it, so these transmissions change nothing</translation>
    </message>
    <message>
        <source>Диаграмма шагов: шаги %1–%2 начинаются после последнего шага прогона %3; ничего не записано</source>
        <translation>Chart of steps: steps %1–%2 start after the run&apos;s last step %3; nothing written</translation>
    </message>
</context>
</TS>
