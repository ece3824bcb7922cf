<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ScriptEditor</name>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Вы&amp;резать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Вставить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Удалить строку</source>
        <translation>&amp;Delete row</translation>
    </message>
    <message>
        <source>Скрипт</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>Программирование</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>Номер команды</source>
        <translation>Row number</translation>
    </message>
    <message>
        <source>Команда</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Параметр 1</source>
        <translation>Parameter 1</translation>
    </message>
    <message>
        <source>Параметр 2</source>
        <translation>Parameter 2</translation>
    </message>
    <message>
        <source>Параметр 3</source>
        <translation>Parameter 3</translation>
    </message>
    <message>
        <source>Параметр 4</source>
        <translation>Parameter 4</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Ввести</source>
        <translation>Enter row</translation>
    </message>
    <message>
        <source>Уничтожить</source>
        <translation>Delete row</translation>
    </message>
</context>
<context>
    <name>ScriptTable</name>
    <message>
        <source>№</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Пар.1</source>
        <translation>Par.1</translation>
    </message>
    <message>
        <source>Пар.2</source>
        <translation>Par.2</translation>
    </message>
    <message>
        <source>Пар.3</source>
        <translation>Par.3</translation>
    </message>
    <message>
        <source>Пар.4</source>
        <translation>Par.4</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
</context>
<context>
    <name>TFormCompare</name>
    <message>
        <source>Если</source>
        <translation>If</translation>
    </message>
    <message>
        <source>Тип сравнения</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Маска</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Target row</translation>
    </message>
</context>
<context>
    <name>TFormDelay</name>
    <message>
        <source>Задержка</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>мсек</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>TFormGenConf</name>
    <message>
        <source>Установки генерации</source>
        <translation>Square-wave generator</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Вкл/Выкл:</source>
        <translation>Toggle:</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>мсек</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>TFormGoto</name>
    <message>
        <source>Переход</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Номер метки</source>
        <translation>Target row</translation>
    </message>
</context>
<context>
    <name>TFormLoop</name>
    <message>
        <source>Цикл</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Количество циклов</source>
        <translation>Number of passes</translation>
    </message>
</context>
<context>
    <name>TFormOnlySetData</name>
    <message>
        <source>Задать значения (0 - 255)</source>
        <translation>Value to set (0 - 255)</translation>
    </message>
    <message>
        <source>Шина данных</source>
        <translation>Data bus</translation>
    </message>
</context>
<context>
    <name>TFormSetControl</name>
    <message>
        <source>Установка управляющих сигналов</source>
        <translation>Control lines</translation>
    </message>
    <message>
        <source>Выходы</source>
        <translation>Outputs</translation>
    </message>
</context>
<context>
    <name>TFormSetData</name>
    <message>
        <source>Значения шины данных (0 - 255)</source>
        <translation>Data bus value (0 - 255)</translation>
    </message>
    <message>
        <source>Шины данных и управления</source>
        <translation>Send data</translation>
    </message>
    <message>
        <source>Управляющие сигналы</source>
        <translation>Control lines</translation>
    </message>
</context>
<context>
    <name>TFormStatus</name>
    <message>
        <source>Входные сигналы</source>
        <translation>Input monitor</translation>
    </message>
    <message>
        <source>Сигналы для мониторинга</source>
        <translation>Lines to monitor</translation>
    </message>
    <message>
        <source>Время мониторинга</source>
        <translation>Polling period</translation>
    </message>
    <message>
        <source>мсек</source>
        <translation>ms</translation>
    </message>
</context>
<context>
    <name>exec::RowError</name>
    <message>
        <source>%1: Error</source>
        <translation>%1: Error</translation>
    </message>
    <message>
        <source>Строка %1, Пар.%2: «%3» — не число</source>
        <translation>Row %1, Par.%2: “%3” is not a number</translation>
    </message>
</context>
<context>
    <name>files::DiskFile</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
</context>
<context>
    <name>files::Picture</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Cannot open file %1. It is not a regular file.</source>
        <translation>Cannot open file %1. It is not a regular file.</translation>
    </message>
    <message>
        <source>Картинка %1 слишком велика: %2 x %3 точек. Загружаются картинки не больше %4 x %4 точек и %5 МБ в памяти.</source>
        <translation>The picture %1 is too large: %2 x %3 pixels. Pictures of up to %4 x %4 pixels and %5 MB in memory can be loaded.</translation>
    </message>
    <message>
        <source>Invalid PNG image %1: %2</source>
        <translation>Invalid PNG image %1: %2</translation>
    </message>
    <message>
        <source>Некорректный формат файла с картинкой.</source>
        <translation>The picture file has an invalid format.</translation>
    </message>
</context>
<context>
    <name>files::ScriptFile</name>
    <message>
        <source>%1 и другие</source>
        <translation>%1 and others</translation>
    </message>
    <message>
        <source>В скрипте %1 раздел %2 встречается несколько раз. Строки пронумерованы по порядку разделов в файле; при сохранении каждая строка будет записана в свой раздел один раз.</source>
        <translation>In the script %1 the section %2 occurs more than once. The rows are numbered in the order of the sections in the file; on saving, each row is written once, to its own section.</translation>
    </message>
    <message>
        <source>В скрипте %1 разделы %2 встречаются несколько раз. Строки пронумерованы по порядку разделов в файле; при сохранении каждая строка будет записана в свой раздел один раз.</source>
        <translation>In the script %1 the sections %2 occur more than once. The rows are numbered in the order of the sections in the file; on saving, each row is written once, to its own section.</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось открыть скрипт %1: файл не найден.</source>
        <translation>Cannot open the script %1: the file was not found.</translation>
    </message>
    <message>
        <source>Не удалось открыть скрипт %1: в файле нет ни одного раздела.</source>
        <translation>Cannot open the script %1: the file has no sections.</translation>
    </message>
    <message>
        <source>Не удалось открыть скрипт %1: не хватает памяти.</source>
        <translation>Cannot open the script %1: out of memory.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Unable to write to %1</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2</source>
        <translation>Unable to write to %1: %2</translation>
    </message>
</context>
<context>
    <name>platform::Convert</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
</context>
<context>
    <name>platform::Form</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>platform::NameOnlyIconProvider</name>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Неизвестно</source>
        <translation>Unknown</translation>
    </message>
</context>
<context>
    <name>platform::QtMessageBoxes</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>port::DriverLoad</name>
    <message>
        <source>Error for output/input function(s). This program will be terminated.</source>
        <translation>Error for output/input function(s). This program will be terminated.</translation>
    </message>
    <message>
        <source>Cannot load input32.dll. This program will be terminated.</source>
        <translation>Cannot load input32.dll. This program will be terminated.</translation>
    </message>
</context>
<context>
    <name>port::PortLines</name>
    <message>
        <source>0 bit</source>
        <translation>Bit 0</translation>
    </message>
    <message>
        <source>1 bit</source>
        <translation>Bit 1</translation>
    </message>
    <message>
        <source>2 bit</source>
        <translation>Bit 2</translation>
    </message>
    <message>
        <source>3 bit</source>
        <translation>Bit 3</translation>
    </message>
    <message>
        <source>4 bit</source>
        <translation>Bit 4</translation>
    </message>
    <message>
        <source>5 bit</source>
        <translation>Bit 5</translation>
    </message>
    <message>
        <source>6 bit</source>
        <translation>Bit 6</translation>
    </message>
    <message>
        <source>7 bit</source>
        <translation>Bit 7</translation>
    </message>
    <message>
        <source>-STROBE</source>
        <translation>-STROBE</translation>
    </message>
    <message>
        <source>-AUTO FD</source>
        <translation>-AUTO FD</translation>
    </message>
    <message>
        <source>-INIT</source>
        <translation>-INIT</translation>
    </message>
    <message>
        <source>-SLCTN IN</source>
        <translation>-SLCTN IN</translation>
    </message>
    <message>
        <source>-ERROR</source>
        <translation>-ERROR</translation>
    </message>
    <message>
        <source>SLCT</source>
        <translation>SLCT</translation>
    </message>
    <message>
        <source>PE</source>
        <translation>PE</translation>
    </message>
    <message>
        <source>-ACK</source>
        <translation>-ACK</translation>
    </message>
    <message>
        <source>BUSY</source>
        <translation>BUSY</translation>
    </message>
</context>
<context>
    <name>script::CommandReference</name>
    <message>
        <source>SET_DATA - установить данные на шине:</source>
        <translation>SET_DATA - put data on the bus:</translation>
    </message>
    <message>
        <source>Пар.1 - значение в десятичном формате</source>
        <translation>Par.1 - the value in decimal</translation>
    </message>
    <message>
        <source>SEND_DATA - установить и отправить данные:</source>
        <translation>SEND_DATA - put data on the bus and send it:</translation>
    </message>
    <message>
        <source>Пар.1 - значение в десятичной форме </source>
        <translation>Par.1 - the value in decimal</translation>
    </message>
    <message>
        <source>Пар.2 - начальное состояние управляющих сигналов</source>
        <translation>Par.2 - the control lines before the send pulse</translation>
    </message>
    <message>
        <source>Пар.3 - конечное состояние управляющих сигналов</source>
        <translation>Par.3 - the control lines after the send pulse</translation>
    </message>
    <message>
        <source>TRIGGER - постоянно генерировать данные:</source>
        <translation>TRIGGER - generate data continuously:</translation>
    </message>
    <message>
        <source>Пар.1 - время в мс для 1</source>
        <translation>Par.1 - time of the 1 phase in ms</translation>
    </message>
    <message>
        <source>Пар.2 - время в мс для 0</source>
        <translation>Par.2 - time of the 0 phase in ms</translation>
    </message>
    <message>
        <source>Пар.3 - значение в десятичной форме</source>
        <translation>Par.3 - the value in decimal</translation>
    </message>
    <message>
        <source>Пар.4 - значение в десятичной форме</source>
        <translation>Par.4 - the value in decimal</translation>
    </message>
    <message>
        <source>SET_CNTRL - установить состояние шины управление:</source>
        <translation>SET_CNTRL - set the control lines:</translation>
    </message>
    <message>
        <source>Пар.1 - значение в десятичной форме</source>
        <translation>Par.1 - the value in decimal</translation>
    </message>
    <message>
        <source>GET_STAT - получить состояние входов:</source>
        <translation>GET_STAT - read the status lines:</translation>
    </message>
    <message>
        <source>Пар.1 - содержит состояние входов</source>
        <translation>Par.1 - holds the status lines</translation>
    </message>
    <message>
        <source>MONITOR - постоянно опрашивать входа по маске:</source>
        <translation>MONITOR - poll the status lines against a mask:</translation>
    </message>
    <message>
        <source>Пар.2 - время через которое производится мониторинг</source>
        <translation>Par.2 - the polling period</translation>
    </message>
    <message>
        <source>Пар.3 - маска: определяет какие входы будут отслеживаться</source>
        <translation>Par.3 - mask: which status lines are watched</translation>
    </message>
    <message>
        <source>Пар.4 - определяет действие при совпадении состояния входов с маской</source>
        <translation>Par.4 - what happens when the status lines match the mask</translation>
    </message>
    <message>
        <source>WAIT - задержка выполнения программы:</source>
        <translation>WAIT - pause the script:</translation>
    </message>
    <message>
        <source>Пар.1 - время задержки в мс</source>
        <translation>Par.1 - the delay in ms</translation>
    </message>
    <message>
        <source>GOTO - безусловный переход:</source>
        <translation>GOTO - jump:</translation>
    </message>
    <message>
        <source>Пар.1 - номер строки на которую происходит переход</source>
        <translation>Par.1 - the number of the row to jump to</translation>
    </message>
    <message>
        <source>IF - условный переход:</source>
        <translation>IF - conditional jump:</translation>
    </message>
    <message>
        <source>Пар.1 - состояние входов</source>
        <translation>Par.1 - the status lines</translation>
    </message>
    <message>
        <source>Пар.2 - условие</source>
        <translation>Par.2 - the condition</translation>
    </message>
    <message>
        <source>DO ... NEXT - цикл:</source>
        <translation>DO ... NEXT - loop:</translation>
    </message>
    <message>
        <source>Пар.1 - количество циклов</source>
        <translation>Par.1 - the number of passes</translation>
    </message>
</context>
<context>
    <name>script::RowText</name>
    <message>
        <source>Cannot create a temporary folder: %1</source>
        <translation>Cannot create a temporary folder: %1</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
</context>
</TS>
