<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>LabWindow</name>
    <message numerus="yes">
        <source>%n точек</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n точки</numerusform>
            <numerusform>%n точек</numerusform>
            <numerusform>%n точек</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProblemText</name>
    <message numerus="yes">
        <source>%n значений</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n значения</numerusform>
            <numerusform>%n значений</numerusform>
            <numerusform>%n значений</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n прогонов</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n прогона</numerusform>
            <numerusform>%n прогонов</numerusform>
            <numerusform>%n прогонов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n точек</source>
        <translation>
            <numerusform>%n точка</numerusform>
            <numerusform>%n точки</numerusform>
            <numerusform>%n точек</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n прогонов</source>
        <translation>
            <numerusform>%n прогон</numerusform>
            <numerusform>%n прогона</numerusform>
            <numerusform>%n прогонов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n полей</source>
        <translation>
            <numerusform>%n поле</numerusform>
            <numerusform>%n поля</numerusform>
            <numerusform>%n полей</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message numerus="yes">
        <source>%n кривых</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n кривой</numerusform>
            <numerusform>%n кривых</numerusform>
            <numerusform>%n кривых</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n точек</source>
        <translation>
            <numerusform>%n точка</numerusform>
            <numerusform>%n точки</numerusform>
            <numerusform>%n точек</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n прогонов</source>
        <translation>
            <numerusform>%n прогон</numerusform>
            <numerusform>%n прогона</numerusform>
            <numerusform>%n прогонов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n прогонов</source>
        <comment>genitive</comment>
        <translation>
            <numerusform>%n прогона</numerusform>
            <numerusform>%n прогонов</numerusform>
            <numerusform>%n прогонов</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SeriesList</name>
    <message numerus="yes">
        <source>%n протоколов</source>
        <translation>
            <numerusform>%n протокол</numerusform>
            <numerusform>%n протокола</numerusform>
            <numerusform>%n протоколов</numerusform>
        </translation>
    </message>
</context>
</TS>
