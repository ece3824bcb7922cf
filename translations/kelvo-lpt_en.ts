<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>PortDialog</name>
    <message>
        <source>свободен</source>
        <translation>free</translation>
    </message>
    <message>
        <source>используется сейчас</source>
        <translation>in use now</translation>
    </message>
    <message>
        <source>недоступен: %1</source>
        <translation>unavailable: %1</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Порт, с которым работает программа:</source>
        <translation>The port the program drives:</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Симуляция</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Симулированный порт; его показывает и меняет lptsim</source>
        <translation>The simulated port; lptsim shows and changes it</translation>
    </message>
    <message>
        <source>Что сделать: %1</source>
        <translation>To fix it: %1</translation>
    </message>
    <message>
        <source>Порт задан переменной окружения KELVO_LPT_PORT=%1: выбор будет запомнен, но пока она задана, действует она.</source>
        <translation>The port is set by the environment variable KELVO_LPT_PORT=%1: your choice is remembered, but the variable wins while it is set.</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Управление параллельным портом</source>
        <translation>Parallel port control</translation>
    </message>
    <message>
        <source>LPT1 вручную и по скриптам</source>
        <translation>LPT1 by hand and by script</translation>
    </message>
    <message>
        <source>Сайт:</source>
        <translation>Website:</translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>Справка доступна, при запуске программы по ОС, начиная с Win98</source>
        <translation>Help is available when the program runs on an OS from Win98 on</translation>
    </message>
    <message>
        <source>Настроить</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Создать</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Со&amp;хранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Режим</source>
        <translation>&amp;Mode</translation>
    </message>
    <message>
        <source>&amp;Программирования</source>
        <translation>&amp;Programming</translation>
    </message>
    <message>
        <source>&amp;Ручной</source>
        <translation>&amp;Manual</translation>
    </message>
    <message>
        <source>П&amp;орт…</source>
        <translation>P&amp;ort…</translation>
    </message>
    <message>
        <source>&amp;Временная диаграмма</source>
        <translation>&amp;Timing diagram</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Действия</source>
        <translation>&amp;Actions</translation>
    </message>
    <message>
        <source>&amp;Пуск</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Стоп</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Выполнить шаг</source>
        <translation>S&amp;tep</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Режим программирования</source>
        <translation>Programming mode</translation>
    </message>
    <message>
        <source>Ручной режим</source>
        <translation>Manual mode</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Выполнить текущий шаг</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Установить данные</source>
        <translation>Set data</translation>
    </message>
    <message>
        <source>Отправить данные</source>
        <translation>Send data</translation>
    </message>
    <message>
        <source>Частота</source>
        <translation>Square-wave generator</translation>
    </message>
    <message>
        <source>Управл.</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>Установить управляющие сигналы</source>
        <translation>Set control lines</translation>
    </message>
    <message>
        <source>Входы</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Считать входы</source>
        <translation>Read inputs</translation>
    </message>
    <message>
        <source>Считывать входы</source>
        <translation>Input monitor</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Задержка</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>Переход</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Если</source>
        <translation>If</translation>
    </message>
    <message>
        <source>Цикл</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Предпросмотр</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Ручной</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Схема</source>
        <translation>Circuit</translation>
    </message>
    <message>
        <source>Загрузить схему</source>
        <translation>Load circuit picture</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Продолжить работу с симулированным портом?</source>
        <translation>Go on with the simulated port?</translation>
    </message>
    <message>
        <source>Порт сменится при следующем запуске программы: сейчас выполняется скрипт.</source>
        <translation>The port changes the next time the program starts: a script is running now.</translation>
    </message>
    <message>
        <source>Этот порт получить не удалось; программа работает с прежним.</source>
        <translation>This port could not be opened; the program goes on with the one it had.</translation>
    </message>
    <message>
        <source>симуляция</source>
        <translation>simulated</translation>
    </message>
    <message>
        <source>Симулированный порт (KELVO_LPT_PORT=sim), файл состояния: %1; его показывает и меняет lptsim</source>
        <translation>Simulated port (KELVO_LPT_PORT=sim), state file: %1; lptsim shows and changes it</translation>
    </message>
    <message>
        <source>Реальный порт %1 через libieee1284, базовый адрес %2</source>
        <translation>Real port %1 through libieee1284, base address %2</translation>
    </message>
    <message>
        <source>первая найденная</source>
        <translation>the first one found</translation>
    </message>
    <message>
        <source>Плата FTDI через libftdi1: %1</source>
        <translation>FTDI board through libftdi1: %1</translation>
    </message>
    <message>
        <source>неизвестен</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Библиотека драйвера не называет свой порт</source>
        <translation>The driver library does not name its port</translation>
    </message>
    <message>
        <source>Порт: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>Сокет управления выключен</source>
        <translation>Control socket off</translation>
    </message>
    <message>
        <source>Сокет управления: %1</source>
        <translation>Control socket: %1</translation>
    </message>
    <message>
        <source>%1 — предупреждение драйвера</source>
        <translation>%1 — driver warning</translation>
    </message>
    <message>
        <source>Драйвер сообщил:
%1%2</source>
        <translation>The driver said:
%1%2</translation>
    </message>
    <message>
        <source>Lpt-files (*.par)|*.par</source>
        <translation>LPT scripts (*.par)|*.par</translation>
    </message>
    <message>
        <source>Lpt - Files (*.par)|*.par</source>
        <translation>LPT scripts (*.par)|*.par</translation>
    </message>
    <message>
        <source>Генератор</source>
        <translation>Generator</translation>
    </message>
    <message>
        <source>Мониторинг</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>Файл изменён другой программой. Перезаписать?</source>
        <translation>The file was changed by another program. Overwrite it?</translation>
    </message>
    <message>
        <source>Сохранить изменения?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>Режим: Ручной</source>
        <translation>Mode: Manual</translation>
    </message>
    <message>
        <source>Режим: Программирование</source>
        <translation>Mode: Programming</translation>
    </message>
    <message>
        <source>Статус: Останов</source>
        <translation>Status: Stopped</translation>
    </message>
    <message>
        <source>Статус: Выполнение</source>
        <translation>Status: Running</translation>
    </message>
</context>
</TS>
