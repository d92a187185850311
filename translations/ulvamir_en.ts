<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>DisplayTexts</name>
    <message>
        <source>Блокировка</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>Запрос</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>Нормальный режим</source>
        <translation>Normal mode</translation>
    </message>
    <message>
        <source>Режим переспроса</source>
        <translation>Re-request mode</translation>
    </message>
</context>
<context>
    <name>ErrorMessage</name>
    <message>
        <source>Длина поля данных должна быть от %1 до %2 байт</source>
        <translation>The data field length must be %1 to %2 bytes</translation>
    </message>
    <message>
        <source>Кол-во передаваемых блоков не может быть отрицательным</source>
        <translation>The number of blocks to send cannot be negative</translation>
    </message>
    <message>
        <source>Параметр, определяющий ошибку, не может быть отрицательным</source>
        <translation>The error parameter cannot be negative</translation>
    </message>
    <message>
        <source>Емкость накопителя - повторителя должна быть от %1 до %2</source>
        <translation>The storage-repeater capacity must be %1 to %2</translation>
    </message>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Ульвамир</source>
        <translation>Ulvamir</translation>
    </message>
    <message>
        <source>Станция А</source>
        <translation>Station A</translation>
    </message>
    <message>
        <source>Станция Б</source>
        <translation>Station B</translation>
    </message>
    <message>
        <source>ЗОК</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Нормальный режим</source>
        <translation>Normal mode</translation>
    </message>
    <message>
        <source>Входные данные</source>
        <translation>Input data</translation>
    </message>
    <message>
        <source>Длина поля данных (байт)</source>
        <translation>Data field length (bytes)</translation>
    </message>
    <message>
        <source>Кол-во передаваемых блоков</source>
        <translation>Number of blocks to send</translation>
    </message>
    <message>
        <source>Емкость накопителя - повторителя</source>
        <translation>Storage-repeater capacity</translation>
    </message>
    <message>
        <source>Параметр, определяющий ошибку</source>
        <translation>Error parameter</translation>
    </message>
    <message>
        <source>Скорость Демо</source>
        <translation>Demo speed</translation>
    </message>
    <message>
        <source>Таблица соответствия</source>
        <translation>Error rate table</translation>
    </message>
    <message>
        <source>Демо режим</source>
        <translation>Demo mode</translation>
    </message>
    <message>
        <source>Эксперимент</source>
        <translation>Experiment</translation>
    </message>
    <message>
        <source>Начать</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Задержка шага: %1 с</source>
        <translation>Delay after each step: %1 s</translation>
    </message>
    <message>
        <source>Длина поля данных блока k, байт: от %1 до %2</source>
        <translation>Data field length of a block, k, in bytes: %1 to %2</translation>
    </message>
    <message>
        <source>Сколько новых блоков передаёт каждая станция N: от %1 до %2</source>
        <translation>New blocks each station sends, N: %1 to %2</translation>
    </message>
    <message>
        <source>Ёмкость накопителя-повторителя h, блоков: от %1 до %2</source>
        <translation>Storage-repeater capacity, h, in blocks: %1 to %2</translation>
    </message>
    <message>
        <source>При p больше %1 ошибок не бывает ни при каком k: правило попадания требует остатка не меньше p − 7, а случайные числа меньше 32768.</source>
        <translation>With p above %1 no error ever occurs, whatever k is: a hit needs a remainder of at least p − 7, and the random numbers stay below 32768.</translation>
    </message>
    <message>
        <source>Параметр ошибки p: от %1 до %2; чем он больше, тем реже ошибки (см. таблицу соответствия).
</source>
        <translation>Error parameter p: %1 to %2; the larger it is, the rarer the errors (see the error rate table).
</translation>
    </message>
    <message>
        <source>Таблица соответствия: вероятность ошибки в одном бите и значение p, которое её задаёт.
</source>
        <translation>Error rate table: the probability of an error in one bit, and the value of p that gives it.
</translation>
    </message>
    <message>
        <source>Показывать прогон по шагам, с задержкой после шага</source>
        <translation>Show the run step by step, pausing after each step</translation>
    </message>
    <message>
        <source>Провести прогон без задержек</source>
        <translation>Run at full speed, with no delays</translation>
    </message>
    <message>
        <source>Начать прогон; во время прогона — закончить его и начать новый</source>
        <translation>Start a run; during a run, end it and start a new one</translation>
    </message>
    <message>
        <source>Закончить прогон и показать его результаты</source>
        <translation>End the run and show its results</translation>
    </message>
    <message>
        <source>ЗОК: поле данных последнего нового блока станции</source>
        <translation>Out: the data field of the station&apos;s newest block</translation>
    </message>
    <message>
        <source>Лента: по группе на шаг — что передал передатчик и что получил приёмник. «*» — искажённый символ; группа последнего шага выделена</source>
        <translation>Timeline: one group per step, showing what the sender sent and what the receiver got. &quot;*&quot; marks a corrupted character; the latest step&apos;s group is highlighted</translation>
    </message>
    <message>
        <source>Накопитель-повторитель: последние h переданных полей данных, самое старое вверху, самое новое внизу; при повторе выделено поле, которое передаётся</source>
        <translation>Storage-repeater: the last h data fields sent, oldest at the top, newest at the bottom; during a repeat the field being resent is highlighted</translation>
    </message>
    <message>
        <source>Журнал: поля данных, принятые от партнёра без ошибок</source>
        <translation>Log: the data fields received from the partner without errors</translation>
    </message>
    <message>
        <source>Сколько из N новых блоков уже передано</source>
        <translation>How many of the N new blocks have been sent</translation>
    </message>
    <message>
        <source>Крупнее</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Мельче</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Обычный размер</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>Высокая контрастность</source>
        <translation>High contrast</translation>
    </message>
    <message>
        <source>Передатчик</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Приемник</source>
        <translation>Receiver</translation>
    </message>
    <message>
        <source>Возобновить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Продолжить прогон; клавиша → — сделать один шаг и остаться на паузе</source>
        <translation>Resume the run; the → key takes a single step and stays paused</translation>
    </message>
    <message>
        <source>Приостановить прогон после текущего шага; на паузе клавиша → делает один шаг</source>
        <translation>Pause the run after the current step; while paused, the → key takes a single step</translation>
    </message>
</context>
<context>
    <name>TStopForm</name>
    <message>
        <source>Результаты</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Колличество переспросов</source>
        <translation>Re-requests</translation>
    </message>
    <message>
        <source>Всего переданно</source>
        <translation>Blocks sent</translation>
    </message>
    <message>
        <source>Сколько раз за прогон приёмник запрашивал повтор (переспросы, Nres)</source>
        <translation>How many times in the run a receiver asked for a repeat (re-requests, Nres)</translation>
    </message>
    <message>
        <source>Сколько новых блоков передала каждая станция (Nsent); повторы сюда не входят</source>
        <translation>New blocks each station sent (Nsent); repeats are not counted</translation>
    </message>
    <message>
        <source>Закрыть результаты</source>
        <translation>Close the results</translation>
    </message>
</context>
</TS>
