<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Qt's own texts that Qt's Russian catalogue (qtbase_ru) lacks, in Qt's contexts: the file
     dialog's type column names a folder and a drive with them. Loaded after Qt's catalogue,
     in Russian only (QtTranslations). Written by hand: the texts are Qt's, not the code's. -->
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Диск</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
</TS>
